#pragma once
#include "platform/ui/Tweener.h"

class AnchoredRect;

// Fades the widget (or, without one, the panel) on its object between two alphas.
class TweenAlpha : public Tweener {
public:
    float from = 1;
    float to = 1;

    float value() const;
    void SetValue(float alpha);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    // Fades the object from its current alpha to `alpha` over `duration`.
    static TweenAlpha* Begin(SceneObject& object, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    AnchoredRect* Target() const;
};
