#pragma once
#include <vector>

#include "platform/math/Rect.h"

class Transform;
class Widget;
class WidgetCollider;

// One object of the interface as the touch dispatch and the widget pass see it.
struct UINode {
    Transform* transform = nullptr;
    Widget* widget = nullptr;
    WidgetCollider* collider = nullptr;
    int panelDepth = 0;    // depth of the nearest panel (this object's own included)
    bool clipped = false;  // inside a clipping panel: only `clip` (world) shows
    Rect clip;
    float alphaAbove = 1;  // alpha of every widget and panel above this object
    int order = 0;         // place in hierarchy order
};

// The interface objects in hierarchy order (active objects only), for one frame's dispatch or
// one drawing. Not for game code.
class UITree {
public:
    // The screen's objects (roots marked off-screen left out), or the tree below `root`.
    static std::vector<UINode> Build(const Transform* root = nullptr);
    // Draw order: by panel depth, then widget depth, then hierarchy order.
    static std::vector<const UINode*> DrawOrder(const std::vector<UINode>& nodes);
};
