#pragma once

// The slot an accessory fits; also the index of a vehicle record's five accessory slots.
enum class AccessoryType : int { eExhaust = 0, eBullbar = 1, eMisc = 2, eBeacons = 3, eSunshade = 4 };
