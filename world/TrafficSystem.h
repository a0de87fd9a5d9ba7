#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/QVTools.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Timer.h"
#include "platform/math/Vector3.h"

class Material;
class SceneObject;
class SimpleTraffic;
class Transform;
class TrafficLogic;
class TrafficWaypoint;

// The traffic scene's singleton: a fixed pool of traffic cars put on the road graph around the
// player's truck. No car is ever made or destroyed while it runs; cars only move between
// _available (inactive) and _running (active, in the order they were placed).
//
// On a steady tick it walks the road ahead of the truck, collects spawn points that are far
// enough (road distance: the sum of |dx| + |dz| between consecutive waypoints), out of sight when
// asked, and free of other cars, and places at most one car. Every physics step it tells the
// physics cars whether their obstacle casts are worth running and, at most every 0.5 s, returns
// one car that is too far away or left behind. The in-game controller empties the road (Clear),
// pauses and resumes traffic, and gives the physics cars its clear-road test.
class TrafficSystem : public Behaviour {
public:
    static constexpr float kFirstTickDelay = 2.0f;   // after the first frame with AutoStart
    static constexpr float kRemoveInterval = 0.5f;   // between removal checks
    static constexpr float kCastRange = 30.0f;       // a car casts with the tracker or a car this near
    static constexpr float kRayCheckDistance = 16.0f;  // hidden points are taken from this road distance
    static constexpr float kSafeCarDistance = 8.0f;    // no running car this near a spawn point
    static constexpr float kSafeTruckDistance = 10.0f;  // the truck must be farther than this
    static constexpr float kSafeSpeed = 20.0f;          // km/h of a car heading for the point
    static constexpr float kGroundRay = 2.0f;           // how far below a physics car the ground may be

    // --- Set in the traffic scene ---------------------------------------------------------
    std::vector<Ref<SceneObject>> Vehicles;  // the pooled cars
    bool AutoStart = false;
    int VehicleLimit = 5;
    float TickInterval = 2;    // seconds between spawn ticks
    float SpawnDistance = 50;  // road distance beyond which spawn points are taken
    bool CheckSpawnRay = false;
    int SpawnOcclusionMask = 0;  // layers that hide a spawn point from the truck
    float RemoveDistance = 140;
    float RemoveOtherDirection = -90;  // (truck - car) . car forward below this: left behind
    int Ground = 0;                    // layers a physics car is set down on
    std::vector<std::shared_ptr<Material>> BodyColors;

    // What the traffic did, for reports.
    struct Figures {
        int ticks = 0;        // spawn ticks run
        int searches = 0;     // ticks that searched the road ahead
        int noSpawn = 0;      // searches that found no spawn point
        int placed = 0;       // cars put on the road
        int removed = 0;      // cars taken back, for whatever reason
        int groundMisses = 0;  // physics cars that found no ground at a spawn point
    };

    static TrafficSystem* Instance() { return _instance.get(); }

    // The truck's transform (cached; looked up again once gone), or none.
    Transform* PlayerVehicle();

    // Stores the test as the ClearRoadCallback of every physics car of the pool.
    void SetClearRoadCallback(const QVTools::IsCallbackArg& clearRoad);
    // An extra test a spawn point must pass (it gets the waypoint as Ref<TrafficWaypoint>); none
    // removes it.
    void SetCustomSafeCheck(QVTools::IsCallbackArg safeCheck) { _customSafeCheck = std::move(safeCheck); }
    // Every running car back to the pool.
    void Clear();
    // No more spawn ticks until Resume; every running car paused.
    void Suspend();
    // The next spawn tick TickInterval from now (the one pending, if any, is dropped); every
    // running car resumed.
    void Resume();
    // Every running car whose next or following waypoint lies in transf (a cell) back to the pool.
    void ReleaseCell(const Transform* transf);
    // One car back to the pool: reset, inactive, available.
    void RemoveRunning(SceneObject* go);

    const std::vector<Ref<SceneObject>>& Available() const { return _available; }
    const std::vector<Ref<SceneObject>>& Running() const { return _running; }
    const std::vector<Ref<TrafficWaypoint>>& Spawns() const { return _spawns; }
    bool TickPending() const { return _spawnTimer.IsActive(); }
    const Figures& Stats() const { return _figures; }

    // The tick itself (also armed by its own timer).
    void SpawnTick();
    // Road distance between two waypoints: |dx| + |dz|, heights ignored.
    static float CalcSimpleDistance(const TrafficWaypoint* a, const TrafficWaypoint* b);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

protected:
    // Adds to _spawns the spawn points found from wp on, at road distance `distance` from the truck.
    void FindSpawns(TrafficWaypoint* wp, Transform& player, float distance);
    bool IsSafeSpawn(TrafficWaypoint* tw);
    // Whether the truck can see the spawn point (no occluder on the ray between them).
    bool IsPlayerVisible(Transform& player, TrafficWaypoint* spwn) const;
    // Adds the waypoint to the candidates when it is safe.
    void Offer(TrafficWaypoint* tw);
    // wp's opposite, when it is safe and hidden too.
    void OfferHiddenOpposite(TrafficWaypoint* wp, Transform& player);
    // The candidate spot for a car: true when the car was put on the road.
    bool Place(SceneObject* car, TrafficWaypoint* tw);
    void Activate(SceneObject* car);
    void MarkCasts();
    void RemoveOne();

private:
    static inline Ref<TrafficSystem> _instance;

    std::vector<Ref<SceneObject>> _available;
    std::vector<Ref<SceneObject>> _running;
    std::vector<Ref<TrafficWaypoint>> _spawns;  // this tick's candidates; their transforms are the spots
    std::vector<Ref<SceneObject>> _tempList;
    Ref<Transform> _vehicle;
    TimerHandle _spawnTimer;
    int _freeVehicles = 0;
    float _nextRemove = 0;
    QVTools::IsCallbackArg _customSafeCheck;
    Figures _figures;
    // The drivers of each pooled car, found once (the pool never changes).
    struct Drivers {
        TrafficLogic* logic;
        SimpleTraffic* simple;
    };
    struct PoolEntry {
        Ref<SceneObject> car;
        Ref<TrafficLogic> logic;
        Ref<SimpleTraffic> simple;
    };
    Drivers DriversOf(SceneObject* car) const;
    std::unordered_map<const SceneObject*, PoolEntry> _drivers;
    // Scratch of the cast marking: the running cars' places and physics drivers this step.
    struct StepCar {
        Vector3 position;
        TrafficLogic* logic;
    };
    std::vector<StepCar> _stepCars;
};
