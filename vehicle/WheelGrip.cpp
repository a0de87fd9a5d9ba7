#include "vehicle/Wheel.h"

#include <algorithm>

// Tyre curves hold up to a 20 kN load; a heavier wheel (a loaded truck's) grips in proportion
// to its load up to twice that, read off the curves at 20 kN.
void Wheel::UpdateGrip(float load) {
    const float loadFactor = load > kGripCurveLoad ? std::clamp(load / kGripCurveLoad, 1.0f, 2.0f) : 1.0f;
    tyreLoad = std::min(load, kGripCurveLoad);
    m_gripMaterial = loadFactor * (gripMaterial + gripSlip + gripVelo) * gripPressure;
}
