#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class GameManager;
class Transform;
class TrafficWaypoint;
class VXCell;

// The tracker on the player's truck: how the cells, the traffic, the minimap and the in-game
// controller find the player. Instance is the tracker that is enabled.
//
// Every frame it asks the in-game controller for the truck's road-graph waypoint; when that
// waypoint lies in another cell, the cell becomes current and is reported to the world
// manager's navigation, but only once the cell has finished loading its neighbours (until then
// the report waits, and waypoint changes are not followed).
class VXPlayer : public Behaviour {
public:
    static VXPlayer* Instance() { return _instance.get(); }

    VXCell* Cell() const { return _cell.get(); }
    TrafficWaypoint* Waypoint() const { return _waypoint.get(); }
    Transform& Transf();
    // A cell change seen but not yet reported.
    bool ReportPending() const { return !_updated; }

    // Sets the start cell and waypoint where none is held yet, and reports them at once.
    void Initialize(VXCell* cell, TrafficWaypoint* spawnWaypoint);
    void Reset();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

protected:
    Ref<VXCell> _cell;
    Ref<TrafficWaypoint> _waypoint;
    bool _updated = true;

private:
    void Report();

    static inline Ref<VXPlayer> _instance;
    Ref<GameManager> _cgm;
    Ref<Transform> _transf;
};
