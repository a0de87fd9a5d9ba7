#pragma once
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

// Where the driver's eye point sits for the seat values: each value 0..1 moves it by up to 0.3
// units either way from its authored place (0.5) in local x (left-right), y (up-down) and z
// (forward-back). Values outside 0..1 count as their nearest end, so the eye never leaves
// the cab.
struct SeatPosition {
    static constexpr float kReach = 0.3f;
    static Vector3 EyePoint(Vector3 authored, float updown, float fwdbck, float leftright) {
        return authored + Vector3(Mathf::Lerp(-kReach, kReach, leftright), Mathf::Lerp(-kReach, kReach, updown),
                                  Mathf::Lerp(-kReach, kReach, fwdbck));
    }
};
