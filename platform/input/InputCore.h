#pragma once
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input/AxisSettings.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// Shared state behind Input and InputFeed. Not for game code.
class InputCore {
public:
    enum class EventKind {
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonUp,
        Axis,
        Acceleration,
        Joysticks
    };
    struct Event {
        EventKind kind;
        int dueFrame = 0;
        int finger = 0;
        Vector2 position;
        KeyCode key = KeyCode::None;
        std::string name;
        float value = 0;
        Vector3 vector;
        std::vector<std::string> names;
    };
    struct Axis {
        float raw = 0;
        float smoothed = 0;
    };
    struct State {
        std::vector<Touch> touches;
        std::set<KeyCode> keysHeld, keysDown, keysUp;
        std::set<std::string, std::less<>> buttonsHeld, buttonsDown, buttonsUp;
        std::map<std::string, Axis, std::less<>> axes;
        std::map<std::string, AxisSettings, std::less<>> axisSettings;  // kept across resets
        Vector3 acceleration{0, 0, -1};
        std::vector<std::string> joysticks;
        std::deque<Event> queue;
    };

    static State& S();
    static void Attach();
    static void Queue(Event event, int delayFrames);
    // One frame's sampling: ages last frame's touches and flags, applies the due events,
    // smooths the axes.
    static void Sample();
    // Everything but the axis settings goes back to its start.
    static void Reset();
};
