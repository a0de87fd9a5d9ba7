#include "vehicle/Wheel.h"

void Wheel::UpdateGrip(float load) {
    tyreLoad = load;
    m_gripMaterial = (gripMaterial + gripSlip + gripVelo) * gripPressure;
}
