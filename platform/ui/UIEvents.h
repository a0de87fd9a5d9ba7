#pragma once
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class SceneObject;

// The touch dispatch of the interface. Each frame, right after input is sampled, every touch
// that began, moved or ended is turned into calls on the touch receivers (buttons, toggles,
// sliders, scroll lists, listeners) of the object it went down on: the topmost object under
// the finger with an enabled WidgetCollider and, when it has a widget, a visible one, inside
// the clip regions of its panels. An object under a touch takes it even without a receiver, so
// a dialog's background keeps touches from what lies behind it.
//
// Press goes to that object when the finger goes down and when it comes up; moving farther
// than dragThreshold starts a drag (drag start, drags with the movement, drag end at the
// release), and drags also reach the nearest scroll list above; a release over the pressed
// object without a drag is a click.
class UIEvents {
public:
    static inline float dragThreshold = 5;  // pixels

    // The topmost touchable object at a point of the screen, or none.
    static SceneObject* Raycast(Vector2 point);
    static bool IsOverUI(Vector2 point) { return Raycast(point) != nullptr; }

    // The last touch handled: the object under it (none when it hit nothing), the point where
    // it meets the interface and its screen position, and its finger.
    static SceneObject* lastHit();
    static Vector3 lastHitPoint();
    static Vector2 lastTouchPosition();
    static int currentTouchId();
    // The object a finger went down on, while it is down.
    static SceneObject* PressedObject(int fingerId);

    // Makes sure touches are dispatched every frame (widgets that take touches call it).
    static void EnsureRunning();
};
