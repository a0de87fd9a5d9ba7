/*
 * Translates SDL events into InputFeed calls, with InputBindings deciding which keys, buttons and
 * axes drive the game. Begin and End bracket a run; between them Handle takes one event at a time,
 * sending keys, buttons, axes and touch begins or ends straight away. Touch moves are held back in
 * _pendingMoves until Flush, or until that finger lifts, so a burst of motion events becomes one
 * move. _positions remembers what was last sent for each finger, and _controllers owns the opened
 * controllers by SDL instance id.
 */
#include "platform/window/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputFeed.h"

namespace {
// SDL's controller axes and buttons as the input configuration names them.
std::optional<GamepadAxis> PadAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftStickX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftStickY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightStickX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightStickY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

// Face buttons go from SDL's letters to positions: A is South, B East, X West, Y North. Buttons
// outside the list become Other rather than being dropped here, so the bindings still decide what
// happens to them.
GamepadButton PadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        default:
            return GamepadButton::Other;
    }
}

// SDL's axis values (-32768 to 32767) as -1 to 1.
float Reading(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

void SendButton(std::string_view name, bool down) {
    down ? InputFeed::ButtonDown(std::string(name)) : InputFeed::ButtonUp(std::string(name));
}
}  // namespace

// Letters, digits and function keys are mapped by offset, which holds only while KeyCode keeps A
// to Z, Alpha0 to Alpha9 and F1 to F12 consecutive and in order. SDLK_c, for example, is SDLK_a +
// 2 and so gives KeyCode::A + 2. The remaining keys are listed one by one, and some share a code:
// the keypad's Enter is Return, and AC_BACK is Escape.
KeyCode WindowInput::MapKey(std::int32_t sdlKey) {
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKey - SDLK_0));
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    switch (sdlKey) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        default:
            return KeyCode::None;
    }
}

void WindowInput::Begin() {
    // The loop counts device indices, which shift as controllers come and go, so the map is keyed
    // by the instance id, which stays the same while a controller is connected.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* c = SDL_GameControllerOpen(i))
                _controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
    _driveKeys.clear();
    for (const InputBindings::KeyAxis& axis : InputBindings::KeyAxes())
        InputFeed::SetAxis(std::string(axis.name), axis.rest);
    ReportJoysticks();
}

void WindowInput::End() {
    for (auto& [id, c] : _controllers) SDL_GameControllerClose(c);
    _controllers.clear();
    _pendingMoves.clear();
    _positions.clear();
    _fingers.clear();
    _mouseDown = false;
}

// Names follow the map's order, that is ascending instance id. The list is never empty, because
// the keyboard's name stands in when no controller is open. It goes to InputFeed on every call but
// is logged only when it differs from _names, so the comparison has to come before _names is
// replaced.
void WindowInput::ReportJoysticks() {
    std::vector<std::string> names;
    for (auto& [id, c] : _controllers) {
        const char* name = SDL_GameControllerName(c);
        names.emplace_back(name && *name ? name : "Game controller");
    }
    if (names.empty()) names.emplace_back(kKeyboardJoystick);
    if (names != _names) {
        Log::Info("Input: joysticks " + [&] {
            std::string all;
            for (const std::string& n : names) all += (all.empty() ? "\"" : ", \"") + n + "\"";
            return all;
        }());
    }
    _names = std::move(names);
    InputFeed::SetJoystickNames(_names);
}

// A key bound to a button sends that button and goes no further. For an axis key the set of held
// keys is updated first and then every keyboard axis is worked out again from the whole set, so
// releasing one key leaves the others that are still down in effect.
void WindowInput::KeyboardDrive(KeyCode key, bool down) {
    if (std::string_view button = InputBindings::KeyButton(key); !button.empty()) {
        SendButton(button, down);
        return;
    }
    if (!InputBindings::DrivesKeyAxis(key)) return;
    if (down)
        _driveKeys.insert(key);
    else
        _driveKeys.erase(key);
    for (const InputBindings::KeyAxis& axis : InputBindings::KeyAxes())
        InputFeed::SetAxis(std::string(axis.name), InputBindings::KeyAxisValue(axis, _driveKeys));
}

// Only the newest position is kept. If a finger was last sent at (10, 10) and moves to (12, 10)
// and back before the flush, the pending entry is removed and no move goes out.
void WindowInput::MoveTouch(int finger, Vector2 position) {
    auto last = _positions.find(finger);
    if (last != _positions.end() && last->second == position)
        _pendingMoves.erase(finger);  // back where it was: no move
    else
        _pendingMoves[finger] = position;
}

void WindowInput::BeginTouch(int finger, Vector2 position) {
    _positions[finger] = position;
    InputFeed::TouchBegin(finger, position);
}

// The order matters: the pending move goes out first so the finger ends where it was last seen,
// and _positions is erased after that because FlushFinger writes to it.
void WindowInput::EndTouch(int finger) {
    FlushFinger(finger);
    _positions.erase(finger);
    InputFeed::TouchEnd(finger);
}

void WindowInput::FlushFinger(int finger) {
    auto it = _pendingMoves.find(finger);
    if (it == _pendingMoves.end()) return;
    InputFeed::TouchMove(finger, it->second);
    _positions[finger] = it->second;
    _pendingMoves.erase(it);
}

void WindowInput::Flush() {
    for (const auto& [finger, position] : _pendingMoves) {
        InputFeed::TouchMove(finger, position);
        _positions[finger] = position;
    }
    _pendingMoves.clear();
}

// Gives the platform's id for an SDL finger, or -1 when it is unknown and create is false.
// Counting starts at 1 because 0 is the mouse. Ids are reused: with 1 and 2 down, lifting 1 makes
// the next new finger 1 again.
int WindowInput::FingerFor(std::int64_t touchFinger, bool create) {
    auto it = _fingers.find(touchFinger);
    if (it != _fingers.end()) return it->second;
    if (!create) return -1;
    int id = 1;  // the lowest free one
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
    _fingers[touchFinger] = id;
    return id;
}

bool WindowInput::Handle(const SDL_Event& e, int screenWidth, int screenHeight) {
    // Pixels from the lower-left corner; SDL's mouse is already in the screen's pixels.
    auto mousePoint = [&](int x, int y) {
        // Clamping keeps a drag that leaves the window on its edge pixels. At a height of 720, y =
        // 0 becomes 719, while y = 719 and y = 800 both become 0. Both screen sizes must be at
        // least 1, or the clamp's bounds would cross.
        return Vector2(static_cast<float>(std::clamp(x, 0, screenWidth - 1)),
                       static_cast<float>(screenHeight - 1 - std::clamp(y, 0, screenHeight - 1)));
    };
    auto fingerPoint = [&](float x, float y) {
        // SDL gives fingers as fractions of the window, so they are scaled to the last pixel: at a
        // width of 1280, x = 0.5 becomes 639.5.
        return Vector2(std::clamp(x, 0.0f, 1.0f) * static_cast<float>(screenWidth - 1),
                       (1.0f - std::clamp(y, 0.0f, 1.0f)) * static_cast<float>(screenHeight - 1));
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat counts as handled but sends nothing, so a held key gives a single
            // KeyDown.
            if (e.key.repeat) return true;
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (key == KeyCode::None) return false;
            const bool down = e.type == SDL_KEYDOWN;
            down ? InputFeed::KeyDown(key) : InputFeed::KeyUp(key);
            KeyboardDrive(key, down);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
            // A touch screen's own events come as fingers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _mouseDown) return false;
            _mouseDown = true;
            BeginTouch(0, mousePoint(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return false;
            MoveTouch(0, mousePoint(e.motion.x, e.motion.y));
            return true;
        // A release counts only after a press that began a touch, which keeps begin and end paired
        // for finger 0. The release point is queued as a move first, and EndTouch then sends it.
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown) return false;
            _mouseDown = false;
            MoveTouch(0, mousePoint(e.button.x, e.button.y));
            EndTouch(0);
            return true;
        case SDL_FINGERDOWN: {
            const int finger = FingerFor(e.tfinger.fingerId, true);
            BeginTouch(finger, fingerPoint(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERMOTION: {
            const int finger = FingerFor(e.tfinger.fingerId, false);
            if (finger < 0) return false;
            MoveTouch(finger, fingerPoint(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            const int finger = FingerFor(e.tfinger.fingerId, false);
            if (finger < 0) return false;
            MoveTouch(finger, fingerPoint(e.tfinger.x, e.tfinger.y));
            EndTouch(finger);
            // Dropped last, since the id must stay taken until the touch has ended.
            _fingers.erase(e.tfinger.fingerId);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // For an added device, which is a device index; for a removed one it is the instance
            // id, hence the direct lookup there.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                // SDL counts opens of the same controller, so closing here only undoes the extra
                // one and the entry in the map stays usable.
                if (_controllers.count(id))
                    SDL_GameControllerClose(c);  // opened already (Begin saw it)
                else
                    _controllers[id] = c;
            }
            ReportJoysticks();
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = _controllers.find(e.cdevice.which);
            if (it != _controllers.end()) {
                SDL_GameControllerClose(it->second);
                _controllers.erase(it);
            }
            ReportJoysticks();
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const std::optional<GamepadAxis> axis = PadAxis(e.caxis.axis);
            const InputBindings::PadAxis bound = axis ? InputBindings::PadAxisOf(*axis) : InputBindings::PadAxis{};
            if (bound.name.empty()) return false;
            // Reading scales the raw value first: 16384 gives about 0.5, and -32768 is clamped to
            // -1.
            InputFeed::SetAxis(std::string(bound.name), InputBindings::PadAxisValue(bound, Reading(e.caxis.value)));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            const GamepadButton button = PadButton(e.cbutton.button);
            // Checked before the named buttons, so a back button arrives only as the Escape key.
            if (InputBindings::IsBackKey(button)) {
                down ? InputFeed::KeyDown(KeyCode::Escape) : InputFeed::KeyUp(KeyCode::Escape);
                return true;
            }
            const std::string_view name = InputBindings::PadButton(button);
            if (name.empty()) return false;
            SendButton(name, down);
            return true;
        }
        default:
            return false;
    }
}
