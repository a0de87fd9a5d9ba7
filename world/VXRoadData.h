#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "world/VXDirection.h"

class TrafficWaypoint;

// One lane end of a cell: the side and the lane's waypoint there. The cells' lane listings
// refill lists of these and recycle the records through a second list.
struct VXRoadData {
    VXDirection direction = VXNone;
    Ref<TrafficWaypoint> waypoint;
};

using VXRoadDataList = std::vector<std::unique_ptr<VXRoadData>>;
