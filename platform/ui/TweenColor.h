/*
 * Declares a tween that turns the base class's shaped factor into a widget colour.
 */
#pragma once
#include "platform/math/Color.h"
#include "platform/ui/Tweener.h"

// Colours the widget on its object between two colours.
class TweenColor : public Tweener {
public:
    Color from = Color::white;
    Color to = Color::white;

    Color value() const;
    void SetValue(Color c);
    // Both setters copy the colour at the time of the call; later changes to the widget don't move
    // the end points.
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenColor* Begin(SceneObject& object, float duration, Color color);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
