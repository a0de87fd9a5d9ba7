#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/HandlerList.h"

// The base of the tweens: a factor that runs from 0 (the start, `from`) to 1 (the end, `to`)
// over `duration` seconds, forwards or backwards from wherever it is, on game time or, with
// ignoreTimeScale, on real time (it then runs at time scale 0). An enabled tween plays; a tween
// that has run once to its end disables itself and reports to onFinished (Tweener::current
// names it while the handlers run). Loop starts over, PingPong turns round at each end; neither
// ever finishes.
class Tweener : public Behaviour {
public:
    enum class Style { Once, Loop, PingPong };
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut };

    static inline Tweener* current = nullptr;

    Style style = Style::Once;
    Method method = Method::Linear;
    // Shapes the factor after the method (an authored curve); empty leaves it as it is.
    std::function<float(float)> curve;
    float duration = 1;
    float delay = 0;  // seconds between the start of a play and the first movement
    bool ignoreTimeScale = true;
    HandlerList<> onFinished;

    float tweenFactor() const { return _factor; }
    void SetTweenFactor(float f);
    // 1 forwards, -1 backwards.
    float direction() const { return _direction; }

    // Plays towards the end (or the start) from the current point; the value is applied at once.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Plays the other way.
    void Toggle() { Play(_direction < 0); }
    // Back to the start of the current direction (factor 0 forwards, 1 backwards), applied.
    void ResetToBeginning();
    // Applies the value at a factor (0..1) without moving the tween.
    void Sample(float factor, bool isFinished);

    // Makes the start or the end the value the target has now.
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    void Update() override;

protected:
    // Applies the value at the shaped factor.
    virtual void OnUpdate(float factor, bool isFinished) = 0;

    // The tween of type T on the object (added when missing), set up to play once from the
    // start over `duration` with no completion handlers. A duration of 0 or less jumps to the end.
    template <class T>
    static T* Prepare(SceneObject& object, float duration) {
        T* tween = object.GetComponent<T>();
        if (!tween) tween = object.AddComponent<T>();
        tween->_started = false;
        tween->_factor = 0;
        tween->_direction = 1;
        tween->duration = duration;
        tween->delay = 0;
        tween->style = Style::Once;
        tween->method = Method::Linear;
        tween->curve = {};
        tween->onFinished.Clear();
        tween->SetEnabled(true);
        return tween;
    }
    // After Prepare and setting from and to: a tween without duration ends at once.
    static void FinishIfInstant(Tweener* tween) {
        if (tween->duration <= 0) {
            tween->Sample(1, true);
            tween->SetEnabled(false);
        }
    }

private:
    void Start();
    void Finish();

    float _factor = 0;
    float _direction = 1;
    bool _started = false;
    double _startTime = 0;
};
