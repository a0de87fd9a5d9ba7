#pragma once

// Where a touch is in its life. A touch begins, then moves or rests, and ends (or is cancelled)
// in the frame it is lifted; it is gone the frame after.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
