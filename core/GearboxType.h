#pragma once

// Gearbox mode of the player's truck; eNone for vehicles without a gearbox of their own.
enum class GearboxType { eAutomatic = 0, eSemiAuto = 1, eManual = 2, eNone = 100 };
