#pragma once
#include <set>
#include <span>
#include <string_view>

#include "platform/input/KeyCode.h"

// The controls of a game controller, in the standard layout (a face button at the bottom, one
// on the right, the d-pad, shoulders, back; two triggers and two sticks).
enum class GamepadButton { South, East, West, North, Back, Start, DPadLeft, DPadRight, DPadUp, DPadDown,
                           LeftShoulder, RightShoulder, Other };
enum class GamepadAxis { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger };

// The project's input configuration: which keys of the desktop keyboard and which controls of
// a game controller give the game's named axes and buttons. The window's input reads its
// mapping from here; nothing else of the game needs to know a key or a controller.
//
//   name            | keyboard                      | game controller
//   "ThrottleAxis"  | W or Up: 1 held, -1 released  | right trigger, -1 released to 1
//   "BrakeAxis"     | S or Down: likewise           | left trigger, likewise
//   "SteeringAxis"  | A or Left -1, D or Right 1    | left stick across
//   "Mouse X"/"Y"   |                               | right stick, up positive
//   "Horn"          | H                             | bottom face button
//   "DirLeft"       | Q                             | d-pad left or left shoulder
//   "DirRight"      | E                             | d-pad right or right shoulder
//   back key        | Escape                        | right face button or Back
class InputBindings {
public:
    // An axis the keyboard drives: `positive` keys give +1 (when the axis has negative keys,
    // those give -1 and both together cancel), no key gives `rest`.
    struct KeyAxis {
        std::string_view name;
        std::span<const KeyCode> positive;
        std::span<const KeyCode> negative;
        float rest;
    };
    // A controller axis as the game's: a trigger reads -1 released to 1 pressed; `invert`
    // flips a stick whose device reading grows downwards.
    struct PadAxis {
        std::string_view name;
        bool trigger = false;
        bool invert = false;
    };

    static std::span<const KeyAxis> KeyAxes();
    // The value of an axis with these keys held.
    static float KeyAxisValue(const KeyAxis& axis, const std::set<KeyCode>& held);
    // Whether the key drives one of the keyboard's axes.
    static bool DrivesKeyAxis(KeyCode key);
    // The named button a key is, or empty.
    static std::string_view KeyButton(KeyCode key);

    // The named button of a controller button, or empty; IsBackKey for those that are the
    // back key.
    static std::string_view PadButton(GamepadButton button);
    static bool IsBackKey(GamepadButton button);
    // The axis a controller axis gives; its name is empty for one the game does not use.
    static PadAxis PadAxisOf(GamepadAxis axis);
    // A controller axis's reading (-1 to 1; triggers 0 to 1) as the game's value.
    static float PadAxisValue(const PadAxis& axis, float reading);
};
