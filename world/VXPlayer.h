#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Transform;
class TrafficWaypoint;
class VXCell;

// The tracker on the player's truck: how the cells, the traffic, the minimap and the in-game
// controller find the player. Instance is the tracker that is enabled.
//
// The frame step (following the truck's waypoint from cell to cell) and Initialize report to
// the world manager's navigation and arrive with it.
class VXPlayer : public Behaviour {
public:
    static VXPlayer* Instance() { return _instance.get(); }

    VXCell* Cell() const { return _cell.get(); }
    TrafficWaypoint* Waypoint() const { return _waypoint.get(); }
    Transform& Transf();

    // Sets the start cell and waypoint where none is held yet, and reports them.
    void Initialize(VXCell* cell, TrafficWaypoint* spawnWaypoint);
    void Reset();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Ref<VXCell> _cell;
    Ref<TrafficWaypoint> _waypoint;
    bool _updated = true;

private:
    static inline Ref<VXPlayer> _instance;
    Ref<Transform> _transf;
};
