#pragma once
#include "core/QVTools.h"

// The truck's cruise control: a set speed that the throttle follows, switched on above 5 m/s,
// nudged up by the throttle and down by the brake, and dropped when braked below 5 m/s or when
// the truck falls below 3 m/s. The switch's caller learns the state through a callback.
class CruiseControl {
public:
    static constexpr float kMinSetSpeed = 5.0f;   // m/s: switching on needs more; braking below drops it
    static constexpr float kDropSpeed = 3.0f;     // m/s: below it the truck drops cruise
    static constexpr float kBrakeRate = 4.0f;     // m/s per second while braking
    static constexpr float kRaiseRate = 1.0f;     // m/s per second while the throttle is held

    bool On() const { return _cruiseVelo > 0.0f; }
    float SetSpeed() const { return _cruiseVelo; }
    float Throttle() const { return _cruiseThrottle; }

    // The cruise switch at speed velo: off when on (the callback stored when it went on gets
    // false); on at velo when off and above 5 m/s (stores callback, which gets true); nothing
    // at 5 m/s or less.
    void Switch(float velo, QVTools::CallbackArg callback);
    // The frame's driver inputs: with cruise on, the brake above 0.2 lowers the set speed (and
    // drops cruise below 5 m/s), else the throttle above 0.9 raises it; then the throttle is the
    // cruise throttle. Without cruise the throttle is left alone.
    void Input(float& throttle, float brake, float dt);
    // One physics step at speed velo: drops cruise below 3 m/s (false: the step's remaining
    // work is skipped), else sets the cruise throttle from the speed error.
    bool Step(float velo);

private:
    void Drop();

    float _cruiseVelo = 0.0f;
    float _cruiseThrottle = 0.0f;
    QVTools::CallbackArg _cruiseStatusCallback;
};
