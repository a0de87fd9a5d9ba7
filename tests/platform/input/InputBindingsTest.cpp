/*
 * Checks the tables that turn keys and controller inputs into named axes and buttons. The
 * functions under test are given their input as arguments, so no engine or frame is needed: each
 * test walks a list of cases and compares names and values exactly. An empty name stands for an
 * input that is not bound.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/input/InputBindings.h"

namespace {

// Finds the axis by name and evaluates it for the held keys. An unknown name is reported without
// ending the test, and 99, outside the range of -1 to 1, makes the caller's comparison fail as
// well.
float KeyAxis(std::string_view name, std::set<KeyCode> held) {
    for (const InputBindings::KeyAxis& axis : InputBindings::KeyAxes())
        if (axis.name == name) return InputBindings::KeyAxisValue(axis, held);
    ADD_FAILURE() << "no key axis " << name;
    return 99;
}

TEST(InputBindingsTest, KeysDriveThePedalsAndTheSteering) {
    // The pedals rest at -1 and reach 1 when pressed, whereas steering rests at 0 in the middle of
    // its range.
    struct Case {
        std::set<KeyCode> held;
        float throttle, brake, steering;
    };
    // Two keys for the same direction do not add up (S and Down still give 1), opposite steering
    // keys cancel to 0, and throttle and brake can be fully pressed together. Keys bound to no
    // axis change nothing.
    for (const Case& c : {Case{{}, -1, -1, 0}, Case{{KeyCode::W}, 1, -1, 0}, Case{{KeyCode::UpArrow}, 1, -1, 0},
                          Case{{KeyCode::S, KeyCode::DownArrow}, -1, 1, 0}, Case{{KeyCode::A}, -1, -1, -1},
                          Case{{KeyCode::RightArrow}, -1, -1, 1}, Case{{KeyCode::A, KeyCode::D}, -1, -1, 0},
                          Case{{KeyCode::W, KeyCode::S, KeyCode::LeftArrow}, 1, 1, -1},
                          Case{{KeyCode::H, KeyCode::X}, -1, -1, 0}}) {
        EXPECT_EQ(KeyAxis("ThrottleAxis", c.held), c.throttle);
        EXPECT_EQ(KeyAxis("BrakeAxis", c.held), c.brake);
        EXPECT_EQ(KeyAxis("SteeringAxis", c.held), c.steering);
    }
    for (KeyCode k : {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D, KeyCode::UpArrow, KeyCode::LeftArrow})
        EXPECT_TRUE(InputBindings::DrivesKeyAxis(k));
    // H and Q are bound to buttons, as the next test shows, and must not count as axis keys.
    for (KeyCode k : {KeyCode::H, KeyCode::Q, KeyCode::Escape, KeyCode::Space}) EXPECT_FALSE(InputBindings::DrivesKeyAxis(k));
}

TEST(InputBindingsTest, KeyAndControllerButtons) {
    EXPECT_EQ(InputBindings::KeyButton(KeyCode::H), "Horn");
    EXPECT_EQ(InputBindings::KeyButton(KeyCode::Q), "DirLeft");
    EXPECT_EQ(InputBindings::KeyButton(KeyCode::E), "DirRight");
    // W drives an axis and therefore has no button name.
    EXPECT_EQ(InputBindings::KeyButton(KeyCode::W), "");
    struct Case {
        GamepadButton button;
        std::string_view name;
        // Separate from the name: East and Back act as back keys yet have no button name, while
        // North has neither.
        bool back;
    };
    for (const Case& c : {Case{GamepadButton::South, "Horn", false}, Case{GamepadButton::DPadLeft, "DirLeft", false},
                          Case{GamepadButton::LeftShoulder, "DirLeft", false},
                          Case{GamepadButton::DPadRight, "DirRight", false},
                          Case{GamepadButton::RightShoulder, "DirRight", false}, Case{GamepadButton::East, "", true},
                          Case{GamepadButton::Back, "", true}, Case{GamepadButton::North, "", false},
                          Case{GamepadButton::Other, "", false}}) {
        // The enum is printed as a number so that a failing case can be told from the others.
        EXPECT_EQ(InputBindings::PadButton(c.button), c.name) << static_cast<int>(c.button);
        EXPECT_EQ(InputBindings::IsBackKey(c.button), c.back) << static_cast<int>(c.button);
    }
}

TEST(InputBindingsTest, ControllerAxes) {
    struct Case {
        GamepadAxis axis;
        std::string_view name;
        float reading, value;
    };
    // Triggers are stretched from 0..1 to -1..1, so half pressed gives 2 * 0.5 - 1 = 0, and a
    // reading of -0.3 ends at -1 rather than at -1.6. The sticks pass their reading through,
    // except that the right one's vertical axis changes sign.
    for (const Case& c : {Case{GamepadAxis::RightTrigger, "ThrottleAxis", 0, -1},  // released
                          Case{GamepadAxis::RightTrigger, "ThrottleAxis", 0.5f, 0},
                          Case{GamepadAxis::RightTrigger, "ThrottleAxis", 1, 1},
                          Case{GamepadAxis::LeftTrigger, "BrakeAxis", -0.3f, -1},
                          Case{GamepadAxis::LeftStickX, "SteeringAxis", -1, -1},
                          Case{GamepadAxis::LeftStickX, "SteeringAxis", 0.25f, 0.25f},
                          Case{GamepadAxis::RightStickX, "Mouse X", 0.5f, 0.5f},
                          Case{GamepadAxis::RightStickY, "Mouse Y", -1, 1},  // pushed up
                          Case{GamepadAxis::LeftStickY, "", 1, 1}}) {
        const InputBindings::PadAxis bound = InputBindings::PadAxisOf(c.axis);
        EXPECT_EQ(bound.name, c.name) << static_cast<int>(c.axis);
        // An unbound axis has no value to ask for, so the value in its case is not compared.
        if (!bound.name.empty()) {
            EXPECT_EQ(InputBindings::PadAxisValue(bound, c.reading), c.value) << c.name;
        }
    }
}

}  // namespace
