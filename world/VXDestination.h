#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "world/VXDestinationType.h"
#include "world/VXDirection.h"

class TrafficWaypoint;
class VXAsset;

// A destination marker of a road-cell template: a place of some kind reached from some sides
// of the cell. On a live cell Asset is the placed prop that serves the slot.
class VXDestination : public Behaviour {
public:
    VXDestinationType Type = VXDestination1;
    Ref<TrafficWaypoint> Waypoint;  // authored; nothing reads it at run time
    Ref<VXAsset> Asset;

    VXDirection AccessFrom() const { return _accessFrom; }
    void SetAccessFrom(VXDirection sides) { _accessFrom = sides; }

private:
    VXDirection _accessFrom = VXNone;
};
