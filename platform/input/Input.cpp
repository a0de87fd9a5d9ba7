/*
 * Turns queued input events into one snapshot per frame and answers the game's questions from it.
 * Queue stamps an event with the frame it is due; Sample, called through InputSystem, applies due
 * events to the shared State, puts back those that must wait, and then moves the smoothed axis
 * values. The Input getters read that State and call Attach first, so the system registers itself
 * on whichever call comes first. Nothing here locks, so queueing, sampling and reading belong on
 * one thread.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputCore.h"
#include "platform/math/Mathf.h"

namespace {
class InputSystem final : public EngineSystem {
public:
    InputSystem() : EngineSystem(SystemOrder::Input) {}
    void SampleInput() override { InputCore::Sample(); }
    void OnReset() override { InputCore::Reset(); }
};

std::string Describe(KeyCode key) { return std::to_string(static_cast<int>(key)); }
}  // namespace

// Made on first use and never deleted, so it is still there for static objects that read input
// while the program shuts down.
InputCore::State& InputCore::S() {
    static State* state = new State();
    return *state;
}

void InputCore::Attach() {
    static bool attached = false;
    if (attached) return;
    // Set before AddSystem, so a call that comes back here during registration returns at once and
    // one system is added.
    attached = true;
    static InputSystem* system = new InputSystem();
    Engine::AddSystem(system);
}

void InputCore::Queue(Event event, int delayFrames) {
    Attach();
    // In frame 10 a delay of 0 makes the event due in frame 11 and a delay of 2 in frame 13;
    // negative delays count as 0.
    event.dueFrame = Time::frameCount + 1 + std::max(0, delayFrames);
    S().queue.push_back(std::move(event));
}

void InputCore::Reset() {
    State& s = S();
    // Moved out first, because assigning a fresh State would wipe the settings along with the
    // pending events and held keys.
    auto settings = std::move(s.axisSettings);
    s = State();
    s.axisSettings = std::move(settings);
}

void InputCore::Sample() {
    State& s = S();
    // Last frame's lifted fingers go; the others rest until they move again.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
    }
    s.keysDown.clear();
    s.keysUp.clear();
    s.buttonsDown.clear();
    s.buttonsUp.clear();

    // Each finger, key and button changes once per frame; later events for it wait.
    std::set<int> fingersChanged;
    std::set<KeyCode> keysChanged;
    std::set<std::string, std::less<>> buttonsChanged;
    // Filled in queue order, so postponed events stay in sequence. A key that goes down and up
    // within one queue shows as down this frame and up in the next, instead of the two cancelling
    // out.
    std::deque<Event> waiting;
    auto findTouch = [&](int finger) {
        return std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == finger; });
    };
    while (!s.queue.empty()) {
        Event e = std::move(s.queue.front());
        s.queue.pop_front();
        // An event that is not due yet does not hold back later ones that are.
        if (e.dueFrame > Time::frameCount) {
            waiting.push_back(std::move(e));
            continue;
        }
        switch (e.kind) {
            case EventKind::TouchBegin:
            case EventKind::TouchMove:
            case EventKind::TouchEnd:
            case EventKind::TouchCancel: {
                if (fingersChanged.count(e.finger)) {
                    waiting.push_back(std::move(e));
                    break;
                }
                auto it = findTouch(e.finger);
                if (e.kind == EventKind::TouchBegin) {
                    if (it != s.touches.end()) {
                        Log::Warning("Input: finger " + std::to_string(e.finger) + " is already down");
                        // Dropped without marking the finger as changed, so the next event for it
                        // can still apply this frame.
                        break;
                    }
                    Touch t;
                    t.fingerId = e.finger;
                    t.position = e.position;
                    t.phase = TouchPhase::Began;
                    s.touches.push_back(t);
                } else {
                    if (it == s.touches.end()) {
                        Log::Warning("Input: finger " + std::to_string(e.finger) + " is not down");
                        break;
                    }
                    if (e.kind == EventKind::TouchMove) {
                        // Taken before the position is overwritten: from (10, 5) to (14, 5) the
                        // delta is (4, 0).
                        it->deltaPosition = e.position - it->position;
                        it->position = e.position;
                        it->phase = TouchPhase::Moved;
                    } else {
                        // The lifted touch stays in the list for this frame, so readers can see
                        // its last phase. The erase at the start of the next Sample removes it
                        // before a waiting TouchBegin for the same finger is handled.
                        it->phase = e.kind == EventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
                    }
                }
                fingersChanged.insert(e.finger);
                break;
            }
            case EventKind::KeyDown:
            case EventKind::KeyUp: {
                if (keysChanged.count(e.key)) {
                    waiting.push_back(std::move(e));
                    break;
                }
                // A repeated KeyDown for a held key does not raise keysDown again, and as it is
                // not marked as a change, a KeyUp behind it still applies this frame.
                bool held = s.keysHeld.count(e.key) > 0;
                if (e.kind == EventKind::KeyDown && !held) {
                    s.keysHeld.insert(e.key);
                    s.keysDown.insert(e.key);
                } else if (e.kind == EventKind::KeyUp && held) {
                    s.keysHeld.erase(e.key);
                    s.keysUp.insert(e.key);
                } else {
                    Log::Debug("Input: key " + Describe(e.key) + " already in that state");
                    break;
                }
                keysChanged.insert(e.key);
                break;
            }
            case EventKind::ButtonDown:
            case EventKind::ButtonUp: {
                if (buttonsChanged.count(e.name)) {
                    waiting.push_back(std::move(e));
                    break;
                }
                bool held = s.buttonsHeld.count(e.name) > 0;
                if (e.kind == EventKind::ButtonDown && !held) {
                    s.buttonsHeld.insert(e.name);
                    s.buttonsDown.insert(e.name);
                } else if (e.kind == EventKind::ButtonUp && held) {
                    s.buttonsHeld.erase(e.name);
                    s.buttonsUp.insert(e.name);
                } else {
                    break;
                }
                buttonsChanged.insert(e.name);
                break;
            }
            case EventKind::Axis:
                // Axis events have no limit of one per frame: the last due one wins. The first
                // event for a name creates its entry, which the smoothing below moves from then
                // on.
                s.axes[e.name].raw = Mathf::Clamp(e.value, -1.0f, 1.0f);
                break;
            case EventKind::Acceleration:
                s.acceleration = e.vector;
                break;
            case EventKind::Joysticks:
                s.joysticks = std::move(e.names);
                break;
        }
    }
    s.queue = std::move(waiting);

    // Smoothing runs on real time, so menus shown at time scale 0 still respond.
    const float dt = Time::unscaledDeltaTime;
    for (auto& [name, axis] : s.axes) {
        AxisSettings settings;
        if (auto it = s.axisSettings.find(name); it != s.axisSettings.end()) settings = it->second;
        float target = std::abs(axis.raw) <= settings.deadZone ? 0.0f : axis.raw;
        // An axis that rests at -1, such as a released pedal, has a non-zero target, so it returns
        // to rest at sensitivity and not at gravity.
        if (target == 0.0f) {
            axis.smoothed = Mathf::MoveTowards(axis.smoothed, 0.0f, settings.gravity * dt);
        } else {
            // With smoothed 0.8, target -1, sensitivity 3 and dt 0.1, snapping goes to 0 and then
            // -0.3 in this one frame; without it the value would be 0.5.
            if (settings.snap && axis.smoothed * target < 0) axis.smoothed = 0;
            axis.smoothed = Mathf::MoveTowards(axis.smoothed, target, settings.sensitivity * dt);
        }
    }
}

void Input::EnsureSampling() { InputCore::Attach(); }

int Input::touchCount() {
    InputCore::Attach();
    return static_cast<int>(InputCore::S().touches.size());
}

Touch Input::GetTouch(int index) {
    InputCore::Attach();
    const auto& touches = InputCore::S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input: touch index " + std::to_string(index) + " out of range");
        return {};
    }
    return touches[static_cast<std::size_t>(index)];
}

// Refers to the live list, which the next Sample changes in place; copy it to compare touches
// across frames.
const std::vector<Touch>& Input::touches() {
    InputCore::Attach();
    return InputCore::S().touches;
}

Vector3 Input::acceleration() {
    InputCore::Attach();
    return InputCore::S().acceleration;
}

float Input::GetAxis(std::string_view name) {
    InputCore::Attach();
    const auto& axes = InputCore::S().axes;
    // Uses find and not [], so asking for an unknown name does not create an axis.
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second.smoothed;
}

float Input::GetAxisRaw(std::string_view name) {
    InputCore::Attach();
    const auto& s = InputCore::S();
    auto it = s.axes.find(name);
    if (it == s.axes.end()) return 0.0f;
    // The same number as the default of AxisSettings::deadZone; change both together, or raw and
    // smoothed values disagree on what counts as zero.
    float dead = 0.001f;
    if (auto st = s.axisSettings.find(name); st != s.axisSettings.end()) dead = st->second.deadZone;
    return std::abs(it->second.raw) <= dead ? 0.0f : it->second.raw;
}

void Input::ConfigureAxis(std::string name, AxisSettings settings) {
    InputCore::Attach();
    // Replaces the whole entry. GetAxisRaw uses the new dead zone at once, the smoothing from the
    // next Sample on.
    InputCore::S().axisSettings[std::move(name)] = settings;
}

bool Input::GetButton(std::string_view name) {
    InputCore::Attach();
    return InputCore::S().buttonsHeld.count(name) > 0;
}
bool Input::GetButtonDown(std::string_view name) {
    InputCore::Attach();
    // Reading does not use up the flag, so several callers can see the same press within a frame.
    return InputCore::S().buttonsDown.count(name) > 0;
}
bool Input::GetButtonUp(std::string_view name) {
    InputCore::Attach();
    return InputCore::S().buttonsUp.count(name) > 0;
}

bool Input::GetKey(KeyCode key) {
    InputCore::Attach();
    return InputCore::S().keysHeld.count(key) > 0;
}
bool Input::GetKeyDown(KeyCode key) {
    InputCore::Attach();
    return InputCore::S().keysDown.count(key) > 0;
}
bool Input::GetKeyUp(KeyCode key) {
    InputCore::Attach();
    return InputCore::S().keysUp.count(key) > 0;
}
bool Input::anyKey() {
    InputCore::Attach();
    // Looks at keys alone; named buttons and touches do not count.
    return !InputCore::S().keysHeld.empty();
}
bool Input::anyKeyDown() {
    InputCore::Attach();
    return !InputCore::S().keysDown.empty();
}

std::vector<std::string> Input::GetJoystickNames() {
    InputCore::Attach();
    return InputCore::S().joysticks;
}
