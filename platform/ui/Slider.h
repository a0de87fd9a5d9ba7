#pragma once
#include "platform/math/Vector2.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TouchReceiver.h"

// A progress bar the player sets: a press on the bar puts the value under the finger and a
// drag carries it along. Changes report as a progress bar's do, naming the slider.
class Slider : public ProgressBar, public TouchReceiver {
public:
    // The value at a point of the interface, by the bar's rect.
    float ValueAt(Vector2 point) const;
    // The interface point where the value v lies on the bar.
    Vector2 PointOf(float v) const;

    void Awake() override;
    void OnTouchPress(bool pressed) override;
    void OnTouchDrag(Vector2 delta) override;
    bool DragsAtOnce() const override { return true; }
};
