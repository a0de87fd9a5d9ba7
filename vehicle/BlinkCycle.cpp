#include "vehicle/BlinkCycle.h"

#include <algorithm>

BlinkCycle::Step BlinkCycle::Advance(float now, float dt) {
    constexpr float kRate = 5.0f, kHold = 0.2f;
    // A ramp ends on the step that brings it within this of its end; a hold lasts until a step
    // after its full 0.2 s (the step at exactly its end still holds), so a 0.02 s step gives
    // the 0.8 s cycle whatever the rounding of the times.
    constexpr float kSlack = 1e-4f;
    if (now <= phaseTime + kSlack) return Step::Holding;
    if (onphase) {
        const float top = startValue + 1.0f;
        intensityValue = std::min(intensityValue + kRate * dt, top);
        if (intensityValue < top - kSlack) return Step::Rising;
        intensityValue = top;
        onphase = false;
        phaseTime = now + kHold;
        return Step::ReachedTop;
    }
    intensityValue = std::max(intensityValue - kRate * dt, startValue);
    if (intensityValue > startValue) return Step::Falling;
    onphase = true;
    phaseTime = now + kHold;
    return Step::ReachedBottom;
}
