#pragma once

// How a named axis's smoothed value follows its raw value: towards a non-zero raw value at
// `sensitivity` units per second, back to zero at `gravity` units per second; with `snap` a
// reversal jumps through zero at once. Raw values within `deadZone` of zero read as zero.
struct AxisSettings {
    float gravity = 3.0f;
    float sensitivity = 3.0f;
    float deadZone = 0.001f;
    bool snap = true;
};
