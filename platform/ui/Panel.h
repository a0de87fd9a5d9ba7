#pragma once
#include "platform/math/Vector2.h"
#include "platform/ui/AnchoredRect.h"

class Widget;

// A container of widgets: its alpha fades everything below it, its depth orders its widgets
// against other panels', and with clipping on, its widgets are drawn and touched only inside its
// clip region (a rect in the panel's local space). Without clipping its view is the screen.
class Panel : public AnchoredRect {
public:
    enum class Clipping { None, Clip };

    int depth = 0;
    Clipping clipping = Clipping::None;
    Vector2 clipCenter;
    Vector2 clipSize{100, 100};

    float alpha() const override { return _alpha; }
    void SetAlpha(float a) override { _alpha = a; }

    // The view in local space: the clip region, or the screen without clipping.
    Rect localViewRect() const;
    std::array<Vector3, 4> localCorners() const override;

    // Whether any part of the widget lies inside the view (its place only: a disabled or
    // hidden widget can be in view).
    bool IsVisible(const Widget& widget) const;
    bool IsVisible(Vector3 worldPoint) const;

    // The panel on this object or the nearest one above it.
    static Panel* Find(const Transform& t);

protected:
    void ApplyAnchoredRect(float left, float bottom, float right, float top) override;

private:
    float _alpha = 1;
};
