#pragma once
#include "core/QVTools.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Slider.h"

class SeatAdjustable;

// The seat dialog: three sliders move the driver's eye point live while the truck stands in
// its first-person view with the handbrake on; continuing gives back the camera and the
// handbrake as they were. The dialog fades in and out with the TweenAlpha on its object.
class AdjustSeatUI : public Behaviour {
public:
    Ref<Slider> LeftRight, UpDown, FwdBck;

    // truck must be a component (the truck's controller); the dialog forgets it if it goes.
    void Show(SeatAdjustable& truck, QVTools::Callback completed);
    void OnContinue();
    void OnReset();
    void OnSliderUpDown();
    void OnSliderFwdBck();
    void OnSliderLeftRight();

    bool done() const { return _done; }

    void Awake() override;

private:
    SeatAdjustable* Truck() const;
    void Apply();
    void SetSliders();
    void Close();

    bool _done = true;
    QVTools::Callback _completedCallback;
    Ref<Component> _vim;
    float _updown = 0.5f, _fwdbck = 0.5f, _leftright = 0.5f;
    int _activeCamera = 0;
    bool _handbrake = false;
};
