#pragma once
#include <array>

#include "platform/engine/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/ui/AnchorPoint.h"

// What widgets and panels share: a rectangle in the 2D interface space, an alpha that fades
// everything below it, and side anchors that size and place the rectangle against another rect
// or the screen.
//
// The interface space is the screen in pixels: origin at the lower-left corner, x right, y up,
// the same coordinates as touch positions. An interface object's place is its transform's world
// position (x, y); z is ignored. Parents' positions, rotations and scales apply as usual.
class AnchoredRect : public Behaviour {
public:
    enum class AnchorUpdate { OnEnable, OnUpdate };

    AnchorPoint leftAnchor, rightAnchor, bottomAnchor, topAnchor;
    AnchorUpdate anchorUpdate = AnchorUpdate::OnUpdate;

    virtual float alpha() const = 0;
    virtual void SetAlpha(float a) = 0;
    // Own alpha times the alpha of every widget and panel above.
    float FinalAlpha() const;

    // Corners in the object's local space: lower-left, upper-left, upper-right, lower-right.
    virtual std::array<Vector3, 4> localCorners() const = 0;
    std::array<Vector3, 4> worldCorners() const;
    // The axis-aligned box around the world corners.
    Rect worldRect() const;
    Vector3 worldCenter() const;

    bool isAnchored() const {
        return leftAnchor.active || rightAnchor.active || bottomAnchor.active || topAnchor.active;
    }
    // Anchors all four sides to `target` (none: the screen) with these pixel insets
    // (left and bottom added, right and top added to the far edges).
    void SetAnchor(Transform* target, float left, float bottom, float right, float top);
    void ClearAnchors();
    // Places and sizes the rect from its anchors now.
    void UpdateAnchors();

    // Widgets that override these call them too (anchors and the widget pass depend on them).
    void OnEnable() override;
    void Update() override;

    // The world rect of an object for anchoring: its widget's or panel's, else a point.
    static Rect WorldRectOf(const Transform& t);

protected:
    // The anchored rect in the parent's space (or world space without parent).
    virtual void ApplyAnchoredRect(float left, float bottom, float right, float top) = 0;
};
