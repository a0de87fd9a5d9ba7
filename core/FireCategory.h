#pragma once

// How hard a fire site is; the reward multiplies by it. The value 3 is not used.
enum class FireCategory : int { eSimple = 1, eNormal = 2, eDifficult = 4 };
