#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

union SDL_Event;
struct _SDL_GameController;

// Turns the window's events into the platform's input, the same calls scripted input makes
// through InputFeed, by the input configuration (InputBindings):
//  - the mouse's left button and touch-screen fingers are touches, in screen pixels from the
//    lower-left corner (SDL counts y from the top, so it is flipped); the mouse is finger 0,
//    touch-screen fingers 1 and up;
//  - keys are keys (Escape is the back key); F10 quits the run and reaches no one;
//  - a game controller gives the axes "ThrottleAxis" (right trigger), "BrakeAxis" (left
//    trigger), "SteeringAxis" (left stick), "Mouse X" / "Mouse Y" (right stick, up positive)
//    and the buttons "Horn" (A), "DirLeft" / "DirRight" (d-pad or shoulders); B and Back are
//    the back key. Triggers read -1 released and 1 fully pressed. Its name is the joystick
//    name;
//  - with no controller connected the keyboard is the joystick "Keyboard": W or Up is the
//    throttle, S or Down the brake (1 held, -1 released), A / Left and D / Right steer, H is
//    the horn, Q and E the turn signals. The keys still arrive as keys too.
class WindowInput {
public:
    static constexpr const char* kKeyboardJoystick = "Keyboard";
    static constexpr KeyCode kQuitKey = KeyCode::F10;

    // Opens the controllers already connected and reports the joysticks; sets the keyboard's
    // axes to rest.
    void Begin();
    // Closes the controllers.
    void End();
    // One event; true when it was input (handled here).
    bool Handle(const SDL_Event& event, int screenWidth, int screenHeight);
    // Sends the touch moves gathered while handling events (one per finger and frame).
    void Flush();

    // The joystick names as last reported.
    const std::vector<std::string>& joystickNames() const { return _names; }

    // SDL's key to ours; None for keys the game has no code for.
    static KeyCode MapKey(std::int32_t sdlKey);

private:
    void ReportJoysticks();
    void KeyboardDrive(KeyCode key, bool down);
    void BeginTouch(int finger, Vector2 position);
    void MoveTouch(int finger, Vector2 position);
    void EndTouch(int finger);
    void FlushFinger(int finger);
    int FingerFor(std::int64_t touchFinger, bool create);

    std::map<std::int32_t, _SDL_GameController*> _controllers;  // by joystick instance id
    std::vector<std::string> _names;
    std::set<KeyCode> _driveKeys;  // held keys that drive the keyboard joystick
    bool _mouseDown = false;
    std::map<int, Vector2> _pendingMoves;
    std::map<int, Vector2> _positions;     // where each finger was last sent
    std::map<std::int64_t, int> _fingers;  // SDL finger id -> our finger id
};
