#pragma once
#include "platform/physics/WheelVehicle.h"

// A physics traffic car: it follows the road graph on the wheeled-vehicle controller, keeps its
// distance, stops at closed waypoints and gives way. It registers itself on the waypoint it is
// heading for (TrafficWaypoint::AddPriorityVehicle) and removes itself when it moves on.
class TrafficLogic : public WheelVehicle {};
