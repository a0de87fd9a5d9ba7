#pragma once
#include <vector>

#include "platform/engine/Ref.h"

class TrafficLight;
class TrafficWaypoint;

// The lanes of a junction that go together: their signal heads and stop-line waypoints.
struct TrafficSet {
    RefList<TrafficLight> Lights;
    RefList<TrafficWaypoint> Waypoints;
};
