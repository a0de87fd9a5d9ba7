#pragma once

// The indicator a car shows around a waypoint.
enum class TurnDirection : int {
    None = 0,
    Left = 1,
    Right = 2,
    Hazards = 3,
};
