#pragma once
#include "platform/math/Vector2.h"

class SceneObject;
class ScrollList;
class Slider;

// Presses, drags and taps for tests and scripted play. Everything except Click is made of real
// touches queued through InputFeed: it reaches whatever a finger at that point would reach (an
// object on top takes the touch), over the next frames; run frames (RunUntilIdle) to play it.
class UIScript {
public:
    // The centre of an object's touch area (else its widget) in screen pixels; false when it
    // has neither.
    static bool ScreenPoint(const SceneObject& object, Vector2& out);

    // A finger down at the object's centre and up one frame later.
    static bool Tap(const SceneObject& object, int fingerId = 0);
    static void TapAt(Vector2 point, int fingerId = 0);
    // A finger put down on the object and held until Release.
    static bool Press(const SceneObject& object, int fingerId = 0);
    static void Release(int fingerId = 0);
    // Down at the object's centre, moved by delta in `steps` frames, lifted.
    static bool Drag(const SceneObject& object, Vector2 delta, int steps = 5, int fingerId = 0);
    // Slides the slider from its current value to `value` and lets go.
    static bool MoveSlider(const Slider& slider, float value, int steps = 5, int fingerId = 0);
    // Drags the list so that the entry lies at the centre of its view, then lets go (the list
    // then settles on the nearest entry and reports it).
    static bool DragListTo(const ScrollList& list, const SceneObject& entry, int steps = 5, int fingerId = 0);

    // Runs the click of the object's touch receivers at once, without touches or hit testing
    // (a disabled button still ignores it).
    static void Click(SceneObject& object);

    // Runs frames of dt until every queued input event has been applied and no finger is down;
    // answers the number of frames run (at most maxFrames).
    static int RunUntilIdle(float dt = 1.0f / 60.0f, int maxFrames = 600);
};
