/*
 * Holds a set speed: Switch toggles it, Step turns the speed error into a throttle, and Input puts
 * that stored throttle in place of the driver's while a speed is set.
 */
#include "vehicle/CruiseControl.h"

#include "core/QVObject.h"
#include "platform/math/Mathf.h"

void CruiseControl::Drop() {
    _cruiseVelo = 0.0f;
    _cruiseStatusCallback(QVObject(false));
}

void CruiseControl::Switch(float velo, QVTools::CallbackArg callback) {
    if (_cruiseVelo != 0.0f) {
        _cruiseThrottle = 0.0f;
        Drop();
        return;
    }
    if (velo <= kMinSetSpeed) return;
    _cruiseStatusCallback = std::move(callback);
    _cruiseVelo = velo;
    _cruiseStatusCallback(QVObject(true));
}

void CruiseControl::Input(float& throttle, float brake, float dt) {
    if (!(_cruiseVelo > 0.0f)) return;
    if (brake > 0.2f) {
        _cruiseVelo -= kBrakeRate * dt;
        if (_cruiseVelo < kMinSetSpeed) Drop();
    } else if (throttle > 0.9f) {
        _cruiseVelo += kRaiseRate * dt;
    }
    // Overwritten last, because the raise test above needs the driver's own pedal value.
    throttle = _cruiseThrottle;
}

bool CruiseControl::Step(float velo) {
    if (!(_cruiseVelo > 0.0f)) return true;
    if (velo < kDropSpeed) {
        Drop();
        return false;
    }
    // Running 2 below the set speed gives 0.1 + 0.9 * 0.5 = 0.55.
    _cruiseThrottle = Mathf::Lerp(0.1f, 1.0f, (_cruiseVelo - velo) * 0.25f);
    return true;
}
