#pragma once
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "world/TurnDirection.h"

class Transform;
class TrafficLogic;
class SimpleTraffic;
class NPCAgent;

// One node of the road graph: a point on a lane whose transform gives the aim point (position),
// the direction of travel (forward) and the side vehicles pull over to (right). Its object
// carries a trigger volume; vehicles take the waypoint on entering it while heading less than
// 90 degrees away from its forward direction (each vehicle kind runs that test itself).
//
// A cell's exit lanes get their Destinations at run time, joined to the neighbour's entry lanes.
class TrafficWaypoint : public Behaviour {
public:
    using Array = RefList<TrafficWaypoint>;

    // The waypoints a vehicle may drive to next. None or empty: the lane ends here.
    std::optional<Array> Destinations;
    // Waypoints on other lanes with right of way over this one.
    Array AdditionalPriorities;
    // The waypoint of the lane running the other way at the same place.
    Ref<TrafficWaypoint> Opposite;
    // km/h allowed after this waypoint; negative closes it to traffic.
    float SpeedLimit = 50;
    TurnDirection Turn = TurnDirection::None;

    Transform& Transf();
    bool Stop() const { return _stop; }
    void SetStop(bool stop) { _stop = stop; }

    std::vector<Ref<TrafficLogic>>& Vehicles() { return _priorityVehicles; }
    std::vector<Ref<SimpleTraffic>>& SimpleVehicles() { return _simpleVehicles; }
    std::vector<Ref<NPCAgent>>& Characters() { return _characters; }

    // A uniformly random entry of Destinations (engine's seeded random), none when there is
    // none. Entries are not filtered: a none or closed waypoint may come back.
    TrafficWaypoint* GetNextWaypoint() const;

    // Vehicles heading for this waypoint. Adding does not check for duplicates; removing takes
    // out one occurrence and ignores an absent one.
    void AddPriorityVehicle(Ref<TrafficLogic> vehicle);
    void RemovePriorityVehicle(const TrafficLogic* vehicle);
    int GetPriorityVehicleCount() const { return static_cast<int>(_priorityVehicles.size()); }
    void AddSimpleVehicle(Ref<SimpleTraffic> vehicle);
    void RemoveSimpleVehicle(const SimpleTraffic* vehicle);
    int GetSimpleVehicleCount() const { return static_cast<int>(_simpleVehicles.size()); }
    // Walkers on the lane here (a set: adding twice keeps one).
    void AddCharacter(Ref<NPCAgent> character);
    void RemoveCharacter(const NPCAgent* character);

    bool Connect() { return false; }

    // The lane path from start to end over Destinations with the fewest links, start and end
    // included; none when start is end or end cannot be reached. Breadth-first, so it ends on
    // any graph, loops included, after visiting each reachable waypoint once.
    static std::optional<Array> FindPath(TrafficWaypoint* start, TrafficWaypoint* end);

private:
    std::vector<Ref<TrafficLogic>> _priorityVehicles;
    std::vector<Ref<SimpleTraffic>> _simpleVehicles;
    std::vector<Ref<NPCAgent>> _characters;
    bool _stop = false;
    Ref<Transform> _transf;
};
