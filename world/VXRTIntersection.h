#pragma once
#include "world/VXTurnArrowIntersection.h"

// A junction with a separate right-turn lane: right turns show RightOn (a road to the left) or
// RightOff (a road straight on), straight on and left turns the plain cell's arrows.
class VXRTIntersection : public VXTurnArrowIntersection {
public:
    VXRTIntersection() : VXTurnArrowIntersection(kRightTurn) {}
};
