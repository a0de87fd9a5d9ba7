#pragma once
#include "platform/engine/Component.h"

// A pedestrian that wanders the navigation mesh. Walkers that step onto a lane may register
// at its waypoint (TrafficWaypoint::AddCharacter) so that cars brake for them.
class NPCAgent : public Behaviour {};
