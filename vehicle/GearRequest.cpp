/*
 * Turns a driver action into a gear index, then checks it against the engaged gear and the speed,
 * keeping the current gear when the change is refused.
 */
#include "vehicle/GearRequest.h"

#include "vehicle/Drivetrain.h"

namespace GearRequest {

namespace {
constexpr float kGrindSpeed = 1.0f;  // m/s
}  // namespace

int FromAction(const Drivetrain& d, bool direct, int value) {
    if (direct) return value;
    const bool reverse = d.gear < d.neutral;
    const bool forward = d.gear >= d.first;
    const bool neutral = d.gear == d.neutral;
    if (value > 0) return reverse || neutral ? d.first : kNone;
    return forward || neutral ? d.firstReverse : kNone;
}

int Resolve(Drivetrain& d, int request) {
    // kNone is negative and would pass for a reverse request below, so it is settled first.
    if (request == kNone) return d.gear;
    const bool inReverse = d.gear < d.neutral;
    const bool inForward = d.gear >= d.first;
    const bool wantsForward = request >= d.first;
    const bool wantsReverse = request < d.neutral;
    // A request for neutral matches neither direction and passes at speed.
    if (((wantsForward && inReverse) || (wantsReverse && inForward)) && d.velo > kGrindSpeed) {
        d.grindGears = true;
        return d.gear;
    }
    return request;
}

}  // namespace GearRequest
