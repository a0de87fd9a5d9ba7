#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/AxisSettings.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector3.h"

// What the player does, as sampled once per frame before Update: touches, device tilt, named
// axes and buttons, keys and connected gamepads. Headless runs and tests feed it through
// InputFeed; the values below change only when input is sampled, so every component sees the
// same input throughout one frame. Down and up flags last exactly one frame.
class Input {
public:
    static int touchCount();
    // The index-th touch of this frame, in the order the fingers went down.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // The device's acceleration in units of gravity; (0, 0, -1) for a device lying flat, which
    // is what a run without a device reports.
    static Vector3 acceleration();

    // Named axes: the raw value (-1 to 1) as fed, and a smoothed one that follows it (see
    // AxisSettings). An axis that was never fed reads 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Axis settings survive Engine::Reset, as the project's input configuration would.
    static void ConfigureAxis(std::string name, AxisSettings settings);

    // Named buttons: held, went down this frame, came up this frame.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // The names of the connected gamepads; an empty name stands for a disconnected slot.
    static std::vector<std::string> GetJoystickNames();

    // Makes sure input is sampled every frame (it registers itself on first use; components
    // that read input only later, such as the widget toolkit, call this up front).
    static void EnsureSampling();
};
