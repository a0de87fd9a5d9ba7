#pragma once
#include "world/VXTurnArrowIntersection.h"

// A junction under an overpass: the "Off" arrows skip a road that goes straight on, the "On"
// ones are for junctions without it.
class VXOverpassIntersection : public VXTurnArrowIntersection {
public:
    VXOverpassIntersection() : VXTurnArrowIntersection(kOverpass) {}
};
