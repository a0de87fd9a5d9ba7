/*
 * Turns calls from tests, scripts or an event loop into InputCore events and puts them in the
 * shared queue. Single-event methods build an event with Make, fill in the fields its kind needs
 * and pass it to InputCore::Queue with the caller's delay. Gestures such as Tap, Swipe and
 * KeyPress are composed from those methods with growing delays. No input state changes here:
 * events wait until InputCore::Sample applies them.
 */
#include "platform/input/InputFeed.h"

#include <algorithm>

#include "platform/input/InputCore.h"

namespace {
using Kind = InputCore::EventKind;

// kind is the one plain field of Event without a default, so it is set here; callers then fill in
// just the fields that matter for that kind.
InputCore::Event Make(Kind kind) {
    InputCore::Event e;
    e.kind = kind;
    return e;
}
}  // namespace

void InputFeed::TouchBegin(int fingerId, Vector2 position, int delayFrames) {
    auto e = Make(Kind::TouchBegin);
    e.finger = fingerId;
    e.position = position;
    InputCore::Queue(std::move(e), delayFrames);
}

void InputFeed::TouchMove(int fingerId, Vector2 position, int delayFrames) {
    auto e = Make(Kind::TouchMove);
    e.finger = fingerId;
    e.position = position;
    InputCore::Queue(std::move(e), delayFrames);
}

void InputFeed::TouchEnd(int fingerId, int delayFrames) {
    auto e = Make(Kind::TouchEnd);
    e.finger = fingerId;
    InputCore::Queue(std::move(e), delayFrames);
}

void InputFeed::TouchCancel(int fingerId, int delayFrames) {
    auto e = Make(Kind::TouchCancel);
    e.finger = fingerId;
    InputCore::Queue(std::move(e), delayFrames);
}

void InputFeed::Tap(Vector2 position, int fingerId, int delayFrames) {
    TouchBegin(fingerId, position, delayFrames);
    TouchEnd(fingerId, delayFrames + 1);
}

// With steps = 4 and delayFrames = 0 the touch begins at delay 0, moves at 1 to 4 (a quarter of
// the way each) and lifts at 5, so 6 is returned.
int InputFeed::Swipe(int fingerId, Vector2 from, Vector2 to, int steps, int delayFrames) {
    // Zero or negative steps count as one; otherwise the loop would queue no move and the finger
    // would never reach `to`.
    steps = std::max(1, steps);
    TouchBegin(fingerId, from, delayFrames);
    for (int i = 1; i <= steps; ++i)
        TouchMove(fingerId, Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps), delayFrames + i);
    TouchEnd(fingerId, delayFrames + steps + 1);
    return steps + 2;
}

void InputFeed::KeyDown(KeyCode key, int delayFrames) {
    auto e = Make(Kind::KeyDown);
    e.key = key;
    InputCore::Queue(std::move(e), delayFrames);
}

void InputFeed::KeyUp(KeyCode key, int delayFrames) {
    auto e = Make(Kind::KeyUp);
    e.key = key;
    InputCore::Queue(std::move(e), delayFrames);
}

void InputFeed::KeyPress(KeyCode key, int delayFrames) {
    KeyDown(key, delayFrames);
    KeyUp(key, delayFrames + 1);
}

void InputFeed::ButtonDown(std::string name, int delayFrames) {
    auto e = Make(Kind::ButtonDown);
    e.name = std::move(name);
    InputCore::Queue(std::move(e), delayFrames);
}

void InputFeed::ButtonUp(std::string name, int delayFrames) {
    auto e = Make(Kind::ButtonUp);
    e.name = std::move(name);
    InputCore::Queue(std::move(e), delayFrames);
}

void InputFeed::ButtonPress(std::string name, int delayFrames) {
    // The name is copied for the down event because the up event below still needs it.
    ButtonDown(name, delayFrames);
    ButtonUp(std::move(name), delayFrames + 1);
}

void InputFeed::SetAxis(std::string name, float value, int delayFrames) {
    auto e = Make(Kind::Axis);
    e.name = std::move(name);
    e.value = value;
    InputCore::Queue(std::move(e), delayFrames);
}

void InputFeed::SetAcceleration(Vector3 value, int delayFrames) {
    auto e = Make(Kind::Acceleration);
    e.vector = value;
    InputCore::Queue(std::move(e), delayFrames);
}

void InputFeed::SetJoystickNames(std::vector<std::string> names, int delayFrames) {
    auto e = Make(Kind::Joysticks);
    e.names = std::move(names);
    InputCore::Queue(std::move(e), delayFrames);
}

std::size_t InputFeed::PendingCount() { return InputCore::S().queue.size(); }

// This also drops the later half of a gesture already under way, such as the queued end of a Tap
// whose begin was applied.
void InputFeed::Clear() { InputCore::S().queue.clear(); }
