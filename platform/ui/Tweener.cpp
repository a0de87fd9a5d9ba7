/*
 * Advances a factor between 0 and 1 each frame, shapes it by the easing method and the optional
 * curve, and hands it to the subclass's OnUpdate. Play and ResetToBeginning set the direction,
 * start time and factor that Update then carries on from. The stored factor stays unshaped, so a
 * tween can turn round midway without a jump.
 */
#include "platform/ui/Tweener.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"

void Tweener::SetTweenFactor(float f) {
    _factor = Mathf::Clamp01(f);
    Sample(_factor, false);
}

void Tweener::Start() {
    _started = true;
    _startTime = (ignoreTimeScale ? Time::unscaledTime : Time::time) + delay;
}

void Tweener::Play(bool forward) {
    _direction = forward ? 1.0f : -1.0f;
    if (!enabled()) {
        SetEnabled(true);
        // A tween that was disabled waits out its delay again; one turned round while running
        // keeps its start time.
        _started = false;
    }
    if (!_started) Start();
    Sample(_factor, false);
}

void Tweener::ResetToBeginning() {
    _started = false;
    _factor = _direction < 0 ? 1.0f : 0.0f;
    Sample(_factor, false);
}

void Tweener::Sample(float factor, bool isFinished) {
    float v = Mathf::Clamp01(factor);
    switch (method) {
        case Method::Linear:
            break;
        case Method::EaseIn:
            v = 1 - std::sin(0.5f * Mathf::PI * (1 - v));
            break;
        case Method::EaseOut:
            v = std::sin(0.5f * Mathf::PI * v);
            break;
        case Method::EaseInOut:
            // Slow at both ends: 0.25 becomes about 0.09, while 0.5 stays 0.5.
            v = v - std::sin(2 * Mathf::PI * v) / (2 * Mathf::PI);
            break;
    }
    if (curve) v = curve(v);
    OnUpdate(v, isFinished);
}

void Tweener::Finish() {
    // Disabled before the handlers run, so a handler that plays the tween again leaves it enabled.
    SetEnabled(false);
    Tweener* before = current;
    current = this;
    onFinished.Invoke();
    current = before;
}

void Tweener::Update() {
    const float delta = ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    const double now = ignoreTimeScale ? Time::unscaledTime : Time::time;
    if (!_started) {
        Start();  // the first frame applies the current value without moving
        Sample(_factor, false);
        return;
    }
    if (now < _startTime) return;
    const bool instant = duration <= 0;
    if (!instant && delta <= 0) return;
    // With a duration of 2, a frame of 0.5 seconds adds 0.25; without a duration one step covers
    // the whole range.
    _factor += instant ? _direction : _direction * delta / duration;

    switch (style) {
        case Style::Once:
            if (instant || _factor >= 1 || _factor <= 0) {
                _factor = Mathf::Clamp01(_factor);
                Sample(_factor, true);
                Finish();
                return;
            }
            break;
        case Style::Loop:
            // Keeps the overshoot: 1.25 becomes 0.25, and backwards -0.25 becomes 0.75.
            if (_factor > 1 || _factor < 0) _factor -= std::floor(_factor);
            break;
        case Style::PingPong:
            if (_factor > 1) {
                // Reflects the overshoot at the end: 1.25 becomes 0.75, now running backwards.
                _factor = 1 - (_factor - std::floor(_factor));
                _direction = -_direction;
            } else if (_factor < 0) {
                _factor = -_factor;
                _factor -= std::floor(_factor);
                _direction = -_direction;
            }
            break;
    }
    Sample(_factor, false);
}
