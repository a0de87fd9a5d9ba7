#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// The source of Input: tests, scripted play and a window's event loop queue events here and
// they take effect when input is sampled. An event made with delayFrames = 0 applies in the next
// frame's sampling, delayFrames = n in the n-th frame after that.
//
// Each finger, key and button changes at most once per frame: a further event for it waits
// for the next frame, so a touch that begins is seen as Began before it moves or ends, and a key
// pressed is seen held for at least one frame. Axis values, the acceleration and the gamepad
// list apply at once in their frame (the last one wins).
class InputFeed {
public:
    static void TouchBegin(int fingerId, Vector2 position, int delayFrames = 0);
    static void TouchMove(int fingerId, Vector2 position, int delayFrames = 0);
    static void TouchEnd(int fingerId, int delayFrames = 0);
    static void TouchCancel(int fingerId, int delayFrames = 0);
    // Begins at position and lifts one frame later.
    static void Tap(Vector2 position, int fingerId = 0, int delayFrames = 0);
    // Begins at from, reaches to in `steps` equal moves (one per frame) and lifts the frame
    // after the last move. Returns the number of frames the gesture spans.
    static int Swipe(int fingerId, Vector2 from, Vector2 to, int steps, int delayFrames = 0);

    static void KeyDown(KeyCode key, int delayFrames = 0);
    static void KeyUp(KeyCode key, int delayFrames = 0);
    // Down, then up one frame later.
    static void KeyPress(KeyCode key, int delayFrames = 0);

    static void ButtonDown(std::string name, int delayFrames = 0);
    static void ButtonUp(std::string name, int delayFrames = 0);
    static void ButtonPress(std::string name, int delayFrames = 0);

    static void SetAxis(std::string name, float value, int delayFrames = 0);
    static void SetAcceleration(Vector3 value, int delayFrames = 0);
    static void SetJoystickNames(std::vector<std::string> names, int delayFrames = 0);

    // Events not yet applied.
    static std::size_t PendingCount();
    // Drops the events not yet applied.
    static void Clear();
};
