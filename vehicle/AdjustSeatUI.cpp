/*
 * Loads a truck's three seat values into the sliders, sends each slider move back to the truck at
 * once, and restores the truck's camera and handbrake when the player continues. Show has to come
 * first: it takes the truck reference, saves the camera and handbrake state and clears _done,
 * which while set makes the slider handlers and OnContinue return early. Close puts the saved
 * state back and drops the reference, after which Apply does nothing.
 */
#include "vehicle/AdjustSeatUI.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/TweenAlpha.h"
#include "vehicle/SeatAdjustable.h"

void AdjustSeatUI::Awake() {
    auto bind = [this](const Ref<Slider>& slider, void (AdjustSeatUI::*handler)()) {
        if (Slider* s = slider.get()) s->onChange.Add([this, handler](ProgressBar&) { (this->*handler)(); }, this);
    };
    bind(UpDown, &AdjustSeatUI::OnSliderUpDown);
    bind(FwdBck, &AdjustSeatUI::OnSliderFwdBck);
    bind(LeftRight, &AdjustSeatUI::OnSliderLeftRight);
}

// Null once the component is gone or Close has reset the reference, so callers test the result
// each time.
SeatAdjustable* AdjustSeatUI::Truck() const {
    Component* c = _vim.get();
    return c ? dynamic_cast<SeatAdjustable*>(c) : nullptr;
}

void AdjustSeatUI::Apply() {
    if (SeatAdjustable* truck = Truck()) truck->AdjustSeat(_updown, _fwdbck, _leftright);
}

void AdjustSeatUI::SetSliders() {
    if (Slider* s = LeftRight.get()) s->SetValue(_leftright, false);
    if (Slider* s = UpDown.get()) s->SetValue(_updown, false);
    if (Slider* s = FwdBck.get()) s->SetValue(_fwdbck, false);
}

void AdjustSeatUI::Show(SeatAdjustable& truck, QVTools::Callback completed) {
    auto* component = dynamic_cast<Component*>(&truck);
    if (!component) {
        Log::Error("AdjustSeatUI: the truck given is not a scene component; the seat dialog stays closed");
        return;
    }
    _vim = component;
    _done = false;
    truck.GetSeatAdjustments(_updown, _fwdbck, _leftright);
    Apply();
    _completedCallback = std::move(completed);
    SetSliders();
    _activeCamera = truck.GetActiveCamera();
    truck.SetCamera(0);
    if (Behaviour* script = truck.MainCameraScript()) script->SetEnabled(false);
    sceneObject().SetActive(true);
    if (auto* fade = GetComponent<TweenAlpha>()) {
        // A closing fade still running would otherwise deactivate the dialog when it finishes,
        // although it has been shown again.
        fade->onFinished.Clear();
        fade->SetTweenFactor(0);
        fade->PlayForward();
    }
    // The handbrake is on while the dialog is open; remember whether it already was.
    truck.ToggleHandBrake();
    // The toggle reveals the earlier state: engaged now means it was off, so Close has to release
    // it; otherwise it was on, and a second toggle puts it back.
    if (truck.HandBrakeEngaged()) {
        _handbrake = false;
    } else {
        _handbrake = true;
        truck.ToggleHandBrake();
    }
}

void AdjustSeatUI::OnSliderUpDown() {
    if (_done) return;
    if (Slider* s = UpDown.get()) _updown = s->value();
    Apply();
}

void AdjustSeatUI::OnSliderFwdBck() {
    if (_done) return;
    if (Slider* s = FwdBck.get()) _fwdbck = s->value();
    Apply();
}

void AdjustSeatUI::OnSliderLeftRight() {
    if (_done) return;
    if (Slider* s = LeftRight.get()) _leftright = s->value();
    Apply();
}

void AdjustSeatUI::OnReset() {
    _updown = _fwdbck = _leftright = 0.5f;
    SetSliders();
    Apply();
}

void AdjustSeatUI::OnContinue() {
    if (_done) return;
    // Runs before Close, so the truck is still in the seat view during the callback.
    if (_completedCallback) _completedCallback();
    Close();
}

void AdjustSeatUI::Close() {
    if (auto* fade = GetComponent<TweenAlpha>()) {
        fade->onFinished.Clear();
        // The object stays active until the fade has played back, while the truck gets its camera
        // and handbrake back immediately below.
        fade->onFinished.AddOnce([this] { sceneObject().SetActive(false); }, this);
        fade->PlayReverse();
    } else {
        sceneObject().SetActive(false);
    }
    if (SeatAdjustable* truck = Truck()) {
        truck->SetCamera(_activeCamera);
        if (Behaviour* script = truck->MainCameraScript()) script->SetEnabled(true);
        if (!_handbrake) truck->ToggleHandBrake();
    }
    _done = true;
    _vim.Reset();
}
