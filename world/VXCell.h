#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "world/VXCellRecordRef.h"
#include "world/VXDirection.h"
#include "world/VXNPCTargetPos.h"
#include "world/VXRoadData.h"

class SceneObject;
class Transform;
class TrafficWaypoint;
class VXAsset;
class VXCellData;
class VXDestination;
class VXManager;
class VXNPCTarget;

// A road cell: one 108-unit square of the city grid, made live from a pooled template by the
// world manager. Grid y runs along world x and grid x along world z: with the origin at grid
// (ox, oy) the cell (x, y) sits at world ((y - oy) * 108, altitude, (x - ox) * 108), so the
// neighbour across North is (x, y + 1) at +x, South (x, y - 1) at -x, West (x + 1, y) at +z and
// East (x - 1, y) at -z. The cell spans +-54 around its transform.
//
// Each road side has entry lanes (first waypoint of each lane coming in) and exit lanes (last
// waypoint of each lane going out), lane i at index i counted from the centre line outwards.
// Setting a neighbour joins this side's exit lane i to the neighbour's facing entry lane i.
//
// Every frame a live cell measures the player's ground distance to its Origin: within 80 units
// it asks for its nearest missing neighbour (at most every 0.5 s); beyond 188 units it releases
// itself. It also lends pedestrians to its slots and shows or hides its props by distance.
class VXCell : public Behaviour {
public:
    static constexpr float kSize = 108.0f;
    static constexpr float kSpawnDistanceSq = 6400.0f;     // 80 units
    static constexpr float kReleaseDistanceSq = 35344.0f;  // 188 units
    static constexpr float kCheckInterval = 0.5f;
    static constexpr float kNPCNearSq = 625.0f;  // 25 units
    static constexpr float kNPCFarSq = 3600.0f;  // 60 units
    static constexpr float kNPCLift = 0.25f;     // a pedestrian is put this far above its slot
    static constexpr float kArrowHeight = 2.9f;

    using WaypointArray = RefList<TrafficWaypoint>;

    // --- Template settings ----------------------------------------------------------------
    int PrefabId = 0;
    int AltitudeOffset = 0;                        // added to the altitude of neighbour requests
    VXDirection AltitudeExits = VXNone;            // authoring only
    RefList<VXDestination> Destinations;  // index = destination slot of the record

    VXCell();

    // --- Properties -----------------------------------------------------------------------
    VXDirection Exits() const { return _exits; }
    void SetExits(VXDirection sides) { _exits = sides; }
    bool EnableDestinations() const { return _enableDestinations; }
    void SetEnableDestinations(bool on) { _enableDestinations = on; }
    bool Pedestrians() const { return _pedestrians; }
    void SetPedestrians(bool on) { _pedestrians = on; }
    int MaxPedestrians() const { return _maxpedestrians; }
    void SetMaxPedestrians(int n) { _maxpedestrians = n; }
    int MinPedestrians() const { return _minpedestrians; }
    void SetMinPedestrians(int n) { _minpedestrians = n; }
    bool IsLoading() const { return _isLoading; }

    const WaypointArray& TrafficNorthExits() const { return _exitLanes[0]; }
    const WaypointArray& TrafficSouthExits() const { return _exitLanes[1]; }
    const WaypointArray& TrafficWestExits() const { return _exitLanes[2]; }
    const WaypointArray& TrafficEastExits() const { return _exitLanes[3]; }
    const WaypointArray& TrafficNorthEntries() const { return _entryLanes[0]; }
    const WaypointArray& TrafficSouthEntries() const { return _entryLanes[1]; }
    const WaypointArray& TrafficWestEntries() const { return _entryLanes[2]; }
    const WaypointArray& TrafficEastEntries() const { return _entryLanes[3]; }
    // The arrays of one single side; an empty array for anything else.
    const WaypointArray& TrafficExits(VXDirection side) const;
    const WaypointArray& TrafficEntries(VXDirection side) const;
    // Authoring: the template builder sets the lane arrays.
    void SetTrafficExits(VXDirection side, WaypointArray lanes);
    void SetTrafficEntries(VXDirection side, WaypointArray lanes);

    VXCell* North() const { return _neighbors[0].get(); }
    VXCell* South() const { return _neighbors[1].get(); }
    VXCell* West() const { return _neighbors[2].get(); }
    VXCell* East() const { return _neighbors[3].get(); }
    void SetNorth(VXCell* n) { SetNeighbor(VXNorth, n); }
    void SetSouth(VXCell* n) { SetNeighbor(VXSouth, n); }
    void SetWest(VXCell* n) { SetNeighbor(VXWest, n); }
    void SetEast(VXCell* n) { SetNeighbor(VXEast, n); }
    VXCell* Neighbor(VXDirection side) const;
    // Sets the slot and joins (n set) or opens (n none) this side's exit lanes.
    void SetNeighbor(VXDirection side, VXCell* n);

    Transform& Transf();
    int X() const { return _x; }
    int Y() const { return _y; }
    std::uint32_t RandomSeed() const { return _randomseed; }
    int Altitude() const { return _altitude; }
    VXCellData* Record() const { return _vxcd.get(); }
    VXManager* Manager();
    std::vector<Ref<VXAsset>>& Assets() { return _assets; }
    std::vector<VXNPCTargetPos>& NPCTPs() { return _npcs; }
    std::vector<Ref<VXNPCTarget>>& NPCTargets() { return _npcTargets; }
    bool NPCsSuspended() const { return _npcSuspended; }
    SceneObject* ActiveDirectionArrow() const { return _activeDirectionArrow.get(); }

    // --- Virtual operations ---------------------------------------------------------------
    // The point the player's distance is measured from.
    virtual Transform& Origin();
    virtual void HideDirectionArrow();
    // Shows the route arrow from the side the player entered by to the planned exit.
    virtual void ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit);

    // --- Operations -----------------------------------------------------------------------
    void Initialize(int x, int y, int ox, int oy, int altitude, std::uint32_t seed, VXCellRecordRef record);
    void ResetOrigin(int ox, int oy);
    std::string GetKey() const;
    // World position of the cell (x, y) at altitude a with the origin at grid (ox, oy).
    static Vector3 GridPosition(int x, int y, int ox, int oy, int altitude);
    // The grid place across a side; false for anything but a single side or off the grid.
    static bool NeighborPlace(int x, int y, VXDirection side, int& nx, int& ny);

    // Some side of the mask is a road side.
    bool IsExit(VXDirection side) const { return (side & _exits) != 0; }
    bool IsNorthEntry(const TrafficWaypoint* w) const { return Contains(_entryLanes[0], w); }
    bool IsSouthEntry(const TrafficWaypoint* w) const { return Contains(_entryLanes[1], w); }
    bool IsWestEntry(const TrafficWaypoint* w) const { return Contains(_entryLanes[2], w); }
    bool IsEastEntry(const TrafficWaypoint* w) const { return Contains(_entryLanes[3], w); }
    bool IsNorthExit(const TrafficWaypoint* w) const { return Contains(_exitLanes[0], w); }
    bool IsSouthExit(const TrafficWaypoint* w) const { return Contains(_exitLanes[1], w); }
    bool IsWestExit(const TrafficWaypoint* w) const { return Contains(_exitLanes[2], w); }
    bool IsEastExit(const TrafficWaypoint* w) const { return Contains(_exitLanes[3], w); }

    // Every entry (exit) lane of every road side, sides North, South, West, East, lanes in
    // array order, empty slots skipped. The old records of res go to cache and are reused.
    VXRoadDataList& GetAllTrafficEntries(VXRoadDataList& res, VXRoadDataList& cache) const;
    VXRoadDataList& GetAllTrafficExits(VXRoadDataList& res, VXRoadDataList& cache) const;

    // Every neighbour slot that holds cell becomes none; lanes are not touched.
    void Remove(const VXCell* cell);
    // Asks the manager for the nearest missing neighbour. False when the request failed (the
    // side stays missing and is asked for again at the next check).
    bool SpawnNeighbours(const Vector3& plrpos);

    void AddAsset(VXAsset* prop);
    VXAsset* GetAsset(int idx) const;
    // Back to the idle state: unlinked from its neighbours, no grid place, no props, no
    // destination links, no arrow, loading again.
    void Reset();
    void SuspendNPCs();
    void ResumeNPCs();

    // Packs a grid position into one number: bit 0 y < 0, bit 1 x < 0, |y| * 4, |x| * 1024.
    static int SpawnId(int x, int y);

    // --- Engine moments -------------------------------------------------------------------
    void Awake() override;
    void Update() override;

protected:
    // Makes `arrow` the arrow on show (the one showing before is hidden first).
    void ActivateArrow(SceneObject* arrow);
    // The plain cell's arrow for the turn, made on first use; none when the rule picks none.
    SceneObject* PlainArrow(VXDirection cellentry, VXDirection cellexit);

private:
    static bool Contains(const WaypointArray& lanes, const TrafficWaypoint* w);
    VXRoadDataList& ListLanes(const std::array<WaypointArray, 4>& lanes, VXRoadDataList& res,
                              VXRoadDataList& cache) const;
    void UpdateNPCSlots(const Vector3& p);
    void CullAssets(const Vector3& p);

    VXDirection _exits = VXNone;
    bool _enableDestinations = false;
    bool _pedestrians = false;
    int _maxpedestrians = 1;
    int _minpedestrians = 0;
    bool _npcSuspended = false;
    bool _isLoading = true;
    std::array<WaypointArray, 4> _exitLanes;  // North, South, West, East
    std::array<WaypointArray, 4> _entryLanes;
    std::array<Ref<VXCell>, 4> _neighbors;
    Ref<Transform> _transf;
    int _x = 0;
    int _y = 0;
    std::uint32_t _randomseed = 0;
    Ref<VXManager> _manager;
    std::vector<Ref<VXAsset>> _assets;
    std::vector<VXNPCTargetPos> _npcs;
    std::vector<Ref<VXNPCTarget>> _npcTargets;
    Ref<SceneObject> _activeDirectionArrow;
    int _altitude = 0;
    float _spwnassetTime = 0;
    VXCellRecordRef _vxcd;  // the record of the place while live
    float _nextNPCCheck = 0;
    float _nextCellSpawn = 0;
    std::map<int, Ref<SceneObject>> _directionArrows;
};
