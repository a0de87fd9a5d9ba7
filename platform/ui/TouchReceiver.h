#pragma once
#include "platform/math/Vector2.h"

// A component that reacts to touches on its object: mixed into buttons, toggles, sliders, scroll
// lists and listeners, and open to game components. The touch dispatch calls these on every
// enabled receiver of the object a touch went down on (the pressed object), in component order.
class TouchReceiver {
public:
    virtual ~TouchReceiver() = default;
    // The finger went down on the object (true) or came up after that (false).
    virtual void OnTouchPress(bool) {}
    // The finger came up over the object it went down on without dragging.
    virtual void OnTouchClick() {}
    // The finger moved beyond the drag threshold; drags follow with the movement in pixels.
    virtual void OnTouchDragStart() {}
    virtual void OnTouchDrag(Vector2) {}
    virtual void OnTouchDragEnd() {}
    // Receivers that follow the finger from its first movement (a slider) say so: the drag
    // then starts without a threshold.
    virtual bool DragsAtOnce() const { return false; }
    // A receiver that also takes the drags of touches on objects below it (a scroll list
    // dragged by one of its entries).
    virtual bool TakesDragsFromChildren() const { return false; }
};
