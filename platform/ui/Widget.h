#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Pivot.h"

class UICanvas;

// Something drawn in the interface: a rectangle of width x height pixels around its pivot,
// tinted by `color`. A disabled widget is not drawn, and its object takes no touches. Widgets
// are drawn in hierarchy order, sorted by their panel's depth and then their own `depth`
// (higher on top).
class Widget : public AnchoredRect {
public:
    Color color = Color::white;
    int width = 100;
    int height = 100;
    Pivot pivot = Pivot::Center;
    int depth = 0;
    // The part of the rect that is drawn, as fractions (x0, y0, x1, y1); progress bars use it.
    Vector4 drawRegion{0, 0, 1, 1};

    float alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }

    Vector2 pivotOffset() const { return PivotOffset(pivot); }
    // The widget's rect in its local space.
    Rect localRect() const;
    std::array<Vector3, 4> localCorners() const override;
    // Drawn and able to take touches: enabled, active and not faded out.
    bool isVisible() const;

    // Draws the widget; parentAlpha is the alpha of the widgets and panels above it (its own
    // is in its colour).
    virtual void Draw(UICanvas& canvas, float parentAlpha) const;

protected:
    void ApplyAnchoredRect(float left, float bottom, float right, float top) override;
};
