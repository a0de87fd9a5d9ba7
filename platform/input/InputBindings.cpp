/*
 * Maps keyboard keys and game controller controls to the game's named axes and buttons, using
 * constant tables and switches, with no state kept between calls. A key or control without a
 * mapping gives an empty name rather than an error. The names are plain text, so they must match
 * what the game asks Input for.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array kThrottleKeys{KeyCode::W, KeyCode::UpArrow};
constexpr std::array kBrakeKeys{KeyCode::S, KeyCode::DownArrow};
constexpr std::array kRightKeys{KeyCode::D, KeyCode::RightArrow};
constexpr std::array kLeftKeys{KeyCode::A, KeyCode::LeftArrow};

// The spans point into the arrays above, whose static storage keeps them valid. A rest of -1 is a
// released pedal, 0 is centred steering.
const std::array<InputBindings::KeyAxis, 3> kKeyAxes{{
    {"ThrottleAxis", kThrottleKeys, {}, -1.0f},
    {"BrakeAxis", kBrakeKeys, {}, -1.0f},
    {"SteeringAxis", kRightKeys, kLeftKeys, 0.0f},
}};

bool AnyHeld(std::span<const KeyCode> keys, const std::set<KeyCode>& held) {
    return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return held.count(k) > 0; });
}
}  // namespace

std::span<const InputBindings::KeyAxis> InputBindings::KeyAxes() { return kKeyAxes; }

float InputBindings::KeyAxisValue(const KeyAxis& axis, const std::set<KeyCode>& held) {
    const bool up = AnyHeld(axis.positive, held);
    // Without negative keys a release gives the rest value: W, Up or both give 1, neither gives
    // -1.
    if (axis.negative.empty()) return up ? 1.0f : axis.rest;
    const bool down = AnyHeld(axis.negative, held);
    // Equal means no side or both sides are held: A with D gives 0, D alone gives 1, A alone -1.
    return up == down ? axis.rest : (up ? 1.0f : -1.0f);
}

bool InputBindings::DrivesKeyAxis(KeyCode key) {
    return std::any_of(kKeyAxes.begin(), kKeyAxes.end(), [key](const KeyAxis& a) {
        return std::count(a.positive.begin(), a.positive.end(), key) + std::count(a.negative.begin(), a.negative.end(), key) > 0;
    });
}

// The names are string literals, so the returned views stay valid for the whole run.
std::string_view InputBindings::KeyButton(KeyCode key) {
    switch (key) {
        case KeyCode::H:
            return "Horn";
        case KeyCode::Q:
            return "DirLeft";
        case KeyCode::E:
            return "DirRight";
        default:
            return {};
    }
}

std::string_view InputBindings::PadButton(GamepadButton button) {
    switch (button) {
        case GamepadButton::South:
            return "Horn";
        case GamepadButton::DPadLeft:
        case GamepadButton::LeftShoulder:
            return "DirLeft";
        case GamepadButton::DPadRight:
        case GamepadButton::RightShoulder:
            return "DirRight";
        default:
            return {};
    }
}

bool InputBindings::IsBackKey(GamepadButton button) {
    return button == GamepadButton::East || button == GamepadButton::Back;
}

InputBindings::PadAxis InputBindings::PadAxisOf(GamepadAxis axis) {
    switch (axis) {
        case GamepadAxis::RightTrigger:
            return {"ThrottleAxis", true, false};
        case GamepadAxis::LeftTrigger:
            return {"BrakeAxis", true, false};
        case GamepadAxis::LeftStickX:
            return {"SteeringAxis", false, false};
        case GamepadAxis::RightStickX:
            return {"Mouse X", false, false};
        case GamepadAxis::RightStickY:
            return {"Mouse Y", false, true};  // the device's y grows downwards
        default:
            return {};
    }
}

float InputBindings::PadAxisValue(const PadAxis& axis, float reading) {
    // A reading of 0.25 becomes -0.5 and 0.5 becomes 0; clamping first keeps the result within -1
    // to 1.
    if (axis.trigger) return std::clamp(reading, 0.0f, 1.0f) * 2.0f - 1.0f;  // released reads -1, a pedal at rest
    const float v = std::clamp(reading, -1.0f, 1.0f);
    return axis.invert ? -v : v;
}
