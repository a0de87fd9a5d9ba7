#pragma once
#include "world/VXTurnArrowIntersection.h"

// A four-lane junction with a right-turn lane: the "On" arrows when the road across the turn is
// there, else the "Off" ones.
class VX4LineRTIntersection : public VXTurnArrowIntersection {
public:
    VX4LineRTIntersection() : VXTurnArrowIntersection(kFourLane) {}
};
