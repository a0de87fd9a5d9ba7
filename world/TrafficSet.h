#pragma once
#include <vector>

#include "platform/engine/Ref.h"

class TrafficLight;
class TrafficWaypoint;

// The lanes of a junction that go together: their signal heads and stop-line waypoints.
struct TrafficSet {
    std::vector<Ref<TrafficLight>> Lights;
    std::vector<Ref<TrafficWaypoint>> Waypoints;
};
