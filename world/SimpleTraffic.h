#pragma once
#include "platform/engine/Component.h"

// A kinematic traffic car, lighter than TrafficLogic: it registers itself on the waypoint it
// is heading for (TrafficWaypoint::AddSimpleVehicle) and removes itself when it moves on.
class SimpleTraffic : public Behaviour {};
