#pragma once

// How the player steers the truck.
enum class InputMode { eAxis = 0, eButtons = 1, eTilt = 2, eWheel = 3 };
