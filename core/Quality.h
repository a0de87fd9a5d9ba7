#pragma once

// Graphics quality chosen in the options.
enum class Quality { eAuto = 0, eHigh = 1, eLow = 2 };
