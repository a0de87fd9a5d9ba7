#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/QVTools.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "world/VXCellRecordRef.h"
#include "world/VXCellTable.h"
#include "world/VXDestinationType.h"
#include "world/VXDirection.h"
#include "world/VXLevelMaterial.h"
#include "world/VXQuality.h"
#include "world/VXQualityData.h"
#include "world/VXRoadData.h"
#include "world/VXSubLevel.h"
#include "world/VXWaypointSet.h"

class Template;
class Transform;
class TrafficWaypoint;
class VXAsset;
class VXCell;
class VXCellData;
class VXAssetData;
class VXDestination;
class VXNPCMovement;
class VXNPCTarget;
class VXPlayer;
enum class VXAssetType : int;

// The world library's scene singleton: it owns the city. It indexes the templates of road
// cells, props, pedestrians and pedestrian nodes, reads the map into records by cell key,
// streams live cells from pools around the player under a floating origin counted in whole
// cells, places the cells' props and pedestrian slots, and plans routes over the cell graph.
//
// Split over several sources by concern: VXManager.cpp (creation and template maps),
// VXManagerStreaming.cpp (cells, pools, origin), VXManagerAssets.cpp (props),
// VXManagerNPCs.cpp (pedestrians), VXManagerLoading.cpp (map loading, level materials),
// VXManagerSpawn.cpp (spawn point, player binding, clearing); the route operations have their
// own sources as well.
class VXManager : public Behaviour {
public:
    // A route target with the planned cell steps that lead to it. The tour also uses it as a
    // node of its walk, one per (cell, entry side).
    class VXPathData;
    class VXRouteData {
    public:
        VXRouteData() = default;
        VXRouteData(int tx, int ty, VXDirection targetEntry);

        std::string key;
        int x = 0;
        int y = 0;
        int visitcount = 0;          // tour: how often the walk moved into this node
        VXDirection exit = VXNone;   // tour: the side the walk left by
        VXDirection entry = VXNone;  // mask of the sides the target may be entered by
        VXDestinationType type = VXDestination1;
        VXCellRecordRef celldata;  // the target's record; none once the records are cleared
        std::vector<std::shared_ptr<VXPathData>> path;  // empty when no way was found
        int pathidx = 0;                                // the step the player is on

        // "Target:<steps> [<key> IN (<entry>) -> OUT (<exit>)", for logs.
        std::string ToString() const;
        // The steps' text forms joined by ", ".
        std::string getpathstring() const;
        // key, "_", the entry's name: the tour's node key.
        std::string RouteKey() const;
    };

    // One step of a route, also a node of a search.
    class VXPathData {
    public:
        VXPathData(int x, int y, VXDirection entrySide, VXCellRecordRef record);
        VXPathData(const VXPathData&) = default;
        VXPathData& operator=(const VXPathData&) = default;
        // Unlinks a long prev chain one step at a time instead of recursing down it.
        ~VXPathData();

        int X = 0;
        int Y = 0;
        int distance = 0;  // the open list's priority
        std::string key;
        VXCellRecordRef cd;  // the place's record; none once the records are cleared
        std::shared_ptr<VXPathData> prev;
        VXDirection entry = VXNone;
        VXDirection exit = VXNone;

        bool Equals(const VXPathData& other) const { return this == &other || (X == other.X && Y == other.Y); }
        // key, "_", short entry name, "->", short exit name ("North"; " ? " for no side).
        std::string ToString() const;
    };

    using RouteList = std::vector<std::shared_ptr<VXRouteData>>;

    // --- Settings (authored in the scene) ------------------------------------------------
    int RandomSeed = 0;
    std::vector<const Template*> CellPrefabs;       // each carries a VXCell
    std::vector<const Template*> Assets;            // each carries a VXAsset
    std::vector<const Template*> DirectionPrefabs;  // 0 left turn, 1 right turn, 2 straight on
    const Template* NPCWaypoint = nullptr;          // carries a VXNPCTarget
    std::vector<const Template*> NPCPrefabs;        // each carries a VXNPCMovement
    std::string SpawnCell;
    std::string SavePath = "Assets\\VX\\Maps\\map.vx";
    bool LoadMap = false;
    int NPCCap = 5;  // pedestrians that may still be made
    // Props a frame that streaming places for cells made live earlier (see GetCell); 0 or less:
    // every prop in the frame its cell becomes live.
    int PropsPerFrame = 4;
    std::vector<VXLevelMaterial> LevelMaterials;
    std::vector<std::shared_ptr<VXSubLevel>> SubLevels;
    std::vector<VXQualityData> Quality;

    // Squared distances within which Medium and Near props are shown.
    static inline float MediumDrawDistanceSq = 10000;
    static inline float NearDrawDistanceSq = 4900;

    static VXManager* Instance() { return _instance.get(); }

    // --- Map loading ----------------------------------------------------------------------
    // Merges the map whose file path is `name` (only its file name counts) and its sub-levels
    // into the records. False, with an error logged, at the first thing it cannot load; what
    // was merged before stays.
    bool LoadWorld(std::string_view name);
    void SetLevelMaterials(std::string_view name);
    bool IsReady() const;

    // Map resources are the files <map folder>/<name>.json. A resource name comes from a map or
    // a save, so it must be letters, digits, "_" and "-" only: nothing else reaches the disk.
    static bool IsResourceName(std::string_view name);
    // The folder set here, else <content folder>/maps.
    static void SetMapFolder(std::filesystem::path folder);
    static std::filesystem::path MapFolder();
    // None (with an error) for a name that is not a resource name or a file that cannot be read.
    static std::optional<std::string> LoadTextResource(std::string_view name);
    // The key spawns fall back to when theirs has no record: the map's "spawn" key when it has a
    // record, else the first cell of the map. Empty before a map is loaded.
    const std::string& DefaultSpawn() const { return _defaultSpawn; }

    const VXCellTable& Cells() const { return _cells; }
    const std::unordered_map<int, const Template*>& Prefabs() const { return _prefabs; }
    const std::unordered_map<int, const Template*>& Asset2Prefab() const { return _asset2Prefab; }
    int LevelVersion() const { return _levelVersion; }
    const std::string& MapName() const { return _mapname; }
    Transform* SpawnPoint() const { return _spawnPoint.get(); }
    TrafficWaypoint* SpawnWaypoint() const { return _spawnWaypoint.get(); }
    int AssetQuality() const { return _vxQuality; }
    void SetAssetQuality(int quality) { _vxQuality = quality; }

    // --- Streaming, pools and the floating origin --------------------------------------
    // The live cell at (x, y), made live when needed; for a place the map lacks, lines and
    // entry choose the template. None when no cell can be made. A new live cell gets at once
    // the props that are always shown and those that serve its destinations; the others stay
    // hidden until the cell's first culling pass half a second later anyway, so they are placed
    // over the next frames (PropsPerFrame), and at the latest when that pass comes. Each prop's
    // template is chosen at once, in record order, so the quality sequence is that of one pass.
    VXCell* GetCell(int x, int y, int altitude, int lines, VXDirection entry, VXCell* fromCell);
    void ReleaseCell(VXCell* cell);
    // Makes the place x_y the world origin: live cells move to their new places and the physics
    // world moves along; returns the shift, by which the caller moves what is not in a cell.
    Vector3 SetWorldOrigin(int x, int y);
    // Makes the spawn point on an entry lane of side `entry` (VXNone: any, at random) of the
    // cell `cellkey`, one node into the cell, with that cell as the origin cell; returns the
    // origin shift. A key without a record spawns in DefaultSpawn() instead, with an error. Once
    // the point exists, later calls return (0, 0, 0) and change nothing.
    Vector3 InitializeSpawn(std::string_view cellkey, VXDirection entry);
    // Binds the tracker to the spawn cell and waypoint and asks for the nearest neighbour.
    void InitializePlayer(VXPlayer* plr);
    bool IsCellVisible(std::string_view key) const;
    // Releases everything and empties the records, cell and prop pools; the origin goes back
    // to (0, 0) and the route is cleared (routes held elsewhere read their records as none).
    // Templates, pedestrian pools, MapName and LevelVersion stay.
    void ClearWorld();
    // Makes every live cell idle and drops the spawn point; records, pools and origin stay.
    void ResetMap();
    int WorldX() const { return _worldX; }
    int WorldY() const { return _worldY; }
    const std::vector<Ref<VXCell>>& VisibleCells() const { return _visibleCells; }
    // Idle cells per template id, and idle props per prop template id (for reports).
    const std::unordered_map<int, std::vector<Ref<VXCell>>>& CellPools() const { return _cellCache; }
    const std::unordered_map<int, std::vector<Ref<VXAsset>>>& AssetPools() const { return _assetCache; }

    // --- Props ----------------------------------------------------------------------------
    // Places every prop of the record at once and binds the cell's destinations.
    void SpawnCellAssets(VXCell* cell, const VXCellData& record);
    // Places the props still waiting for cell (for every cell when none).
    void FinishCellAssets(const VXCell* cell = nullptr);
    bool HasPendingAssets(const VXCell* cell) const;
    void SpawnAsset(VXCell* cell, const VXAssetData& ad);
    VXAsset* GetCellAsset(int prefabId);
    VXAsset* GetRandomCellAsset(VXAssetType type, std::uint32_t seed);

    // --- Pedestrians ----------------------------------------------------------------------
    VXNPCTarget* GetNPCTarget();
    void ReleaseNPCTarget(VXNPCTarget* t);
    VXNPCMovement* GetNPC();
    void ReleaseNPC(VXNPCMovement* t);
    // What the pedestrian pool has done since the manager woke: pedestrians made, handed out to
    // slots and given back, and the slots the live cells were given.
    struct NPCFigures {
        int made = 0;
        int taken = 0;
        int released = 0;
        int slots = 0;
    };
    const NPCFigures& NPCStats() const { return _npcStats; }

    // --- Routes ---------------------------------------------------------------------------
    // Route planning runs over map records and road-cell templates, so cells that are not live
    // take part like live ones; only the start cell is read live. A move from cell to cell is
    // allowed when inside the cell a lane from the entry side reaches a lane of the exit side.
    // A side that leads to a place without a record is closed. Searches share the working
    // state below and the route target: none may start from inside a route callback.
    //
    // Plans from the cell and lane of `source` to (tx, ty), entered by a side of `targetentry`.
    // With `activate` the result becomes the route; without, the navigation is left as it was.
    // None when the target is the start cell or has no record; an empty path when no way.
    std::shared_ptr<VXRouteData> FindRouteToCell(int tx, int ty, VXDirection targetentry, TrafficWaypoint* source,
                                                 VXDestinationType desttype, bool activate);
    // Plans from cell c without a lane (every road side of c may be left) and makes it the route.
    std::shared_ptr<VXRouteData> FindRouteToTarget(int tx, int ty, VXDirection targetentry, VXDestinationType desttype,
                                                   VXCell* c);
    // The first moves out of c from the lane of w: the open list itself, emptied by the next search.
    std::vector<std::shared_ptr<VXPathData>>& GetAdjacentCells(VXCell* c, TrafficWaypoint* w);
    // The side by which the lane of wp entered c (first of North, South, West, East), or none.
    VXDirection GetCellEntryFromWaypoint(TrafficWaypoint* wp, VXCell* c);
    // wp is an entry lane of a road side of cell; sides tried North, South, East, West.
    static bool GetCellEntry(const VXCell* cell, const TrafficWaypoint* wp, VXDirection& side);
    // Some lane of wps (none: no lanes) leads to some lane of exits without leaving parent.
    bool IsExitAvailable(const RefList<TrafficWaypoint>* wps, const RefList<TrafficWaypoint>& exits,
                         const Transform* parent);
    static VXDirection GetOppositeDirection(VXDirection d);
    static VXDirection GetExitDirection(int fromX, int fromY, int toX, int toY);
    // Search steps, against the route target as the goal: seeds from a lane of a live cell,
    // the greedy best-first search, one expansion on the template, one new step.
    // PreparePathPool gives the entry side of wp (none when no entry lane of c reaches it).
    VXDirection PreparePathPool(TrafficWaypoint* wp, VXCell* c);
    std::optional<std::vector<std::shared_ptr<VXPathData>>> FindPathToTarget();
    // distance < 0: each new step's distance is the Manhattan distance to the goal.
    void Expand(const std::shared_ptr<VXPathData>& parent, int distance = -1);
    // The new step, in the open list and marked visited; none when (x, y) has no record.
    std::shared_ptr<VXPathData> AddNewPathData(const std::shared_ptr<VXPathData>& parent, int x, int y,
                                               VXDirection entry, int distance = -1);
    void AddVisitedPath(const VXPathData& pd);
    bool IsPathVisited(int x, int y, VXDirection entry) const;

    // The nearest destinations of a kind in cell moves (breadth-first), at most count when count
    // is positive; wp may be none (start from the cell without a lane), customCheck may be none
    // (it gets the slot's prop record as `const VXAssetData*`, or none). Clears the route target.
    RouteList FindDestinationRoute(VXCell* srccell, TrafficWaypoint* wp, VXDestinationType desttype, int count,
                                   const QVTools::IsCallbackArg& customCheck);

    // Navigation. Callback arguments: OnCellChanged [Ref<VXCell>, Ref<TrafficWaypoint>];
    // OnPathUpdated the target as std::shared_ptr<VXRouteData>; OnTargetReached and OnNextTarget
    // [Ref<VXDestination>, std::shared_ptr<VXRouteData>, int route index, int target count].
    VXRouteData* RouteTarget() const { return _routeTarget.get(); }
    const RouteList* Route() const { return _route ? &*_route : nullptr; }
    int RouteIndex() const { return _routeIdx; }
    void SetRoute(std::shared_ptr<VXRouteData> route);
    void SetRoute(RouteList routes);
    // False (nothing changes) without a route, or for an index outside it, negative included.
    bool SetRouteTarget(int idx);
    void ClearRoute();
    void HideDirectionArrows();
    // The player's truck is on wp in cell c: reports, arrives, re-plans off the path, lights arrows.
    void UpdatePlayerCell(VXCell* c, TrafficWaypoint* wp);
    // Lights the arrow of step pathIdx and reports the target's cell once live; c: the cell that
    // just became live, or none to look at every live step.
    void UpdateNextPathCell(int pathIdx, VXCell* c);

    // A random tour from the spawn lane through destinationCount destinations of a kind, at least
    // minDestDistance moves apart, as a route of several targets (the target is left unset). The
    // walk prefers the moves it made least. It ends early, with the targets found so far, at a
    // dead end, at a side without a record, or when its length bound is used up; a negative
    // distance or a spawn without a lane out gives an empty route.
    void BuildRoute(int destinationCount, VXDestinationType type, int minDestDistance);
    // The next node of the walk from rd through template cell c; none at a dead end.
    std::shared_ptr<VXRouteData> GetNextRouteCell(const std::shared_ptr<VXRouteData>& rd, VXCell* c);
    std::shared_ptr<VXRouteData> GetRouteData(int x, int y, VXDirection ent);
    // The exit lane of cell that the lane of wp leads to; valid until the lane list is refilled.
    VXRoadData* FindCellExit(TrafficWaypoint* wp, VXCell* cell);

    QVTools::CallbackArg OnCellChanged;
    QVTools::CallbackArg OnPathUpdated;
    QVTools::CallbackArg OnTargetReached;
    QVTools::CallbackArg OnNextTarget;

    // --- Engine moments -------------------------------------------------------------------
    void Awake() override;
    void Start() override;   // loads SavePath when LoadMap is set
    void Update() override;  // places waiting props
    void OnDestroy() override;

private:
    // Map loading.
    bool LoadCells(const JsonDict& cells, const std::shared_ptr<VXSubLevel>& sublvl);
    // Reports road sides that no template can continue: a place beyond them could not be filled.
    void CheckChoiceTable() const;
    void ForgetSpawnPoint();

    // Streaming.
    std::uint32_t CalcRandomSeed(int x, int y) const;
    std::optional<int> GetEntryCell(int lines, VXDirection entry, std::uint32_t i) const;

    // Props: the template a placement of prefabId takes (the quality step); a prop of exactly
    // that template from its pool or made new, active or not; placing a taken prop.
    int ChoosePrefabId(int prefabId);
    VXAsset* TakeAsset(int prefabId, bool activate);
    void PlaceAsset(VXCell* cell, const VXAssetData& ad, VXAsset* prop);
    void BindDestinations(VXCell* cell, const VXCellData& record);
    // GetCell's placement: the props shown at once now, the rest into _pendingAssets.
    void StageCellAssets(VXCell* cell, VXCellData& record);
    void PlacePending(std::size_t at);
    void DropPendingAssets(const VXCell* cell);

    // Pedestrians.
    bool SpawnCellNPCs(VXCell* cell, const VXCellData& record);

    // Routes. The lane walks: w reaches wp inside parent; wp leads on to exit inside parent;
    // wp leads to a lane of the exit list in _roadData.
    bool FindCellWaypoint(TrafficWaypoint* w, TrafficWaypoint* wp, const Transform* parent);
    bool LeadsToExit(TrafficWaypoint* wp, TrafficWaypoint* exit, const Transform* parent);
    VXRoadData* WalkToListedExit(TrafficWaypoint* wp);
    void ResetSearch();
    void PushOpen(std::shared_ptr<VXPathData> pd);
    std::shared_ptr<VXPathData> PopOpen();
    // The steps from the first step to last, exits filled in; copy: fresh steps, the search's untouched.
    static std::vector<std::shared_ptr<VXPathData>> BuildPath(const std::shared_ptr<VXPathData>& last, bool copy);
    // The start cell's step (entered by entry, left towards the first found step), then the found steps.
    std::vector<std::shared_ptr<VXPathData>> WithStartStep(const VXCell& c, VXDirection entry,
                                                           std::vector<std::shared_ptr<VXPathData>>&& found) const;
    VXCell* TemplateCell(int prefabid) const;
    VXCellRecordRef CellRecord(const VXCell* c) const;
    static VXDestination* FindDestination(const VXCell* c, VXDirection mask, VXDestinationType type);

    // Tests and the route benchmark lay out grids of records by hand through this.
    friend struct VXManagerRouteAccess;

    static inline Ref<VXManager> _instance;

    // Template maps, built at creation.
    std::unordered_map<int, const Template*> _prefabs;
    std::unordered_map<int, std::unordered_map<int, std::vector<int>>> _line2entry;  // lanes -> side -> ids
    std::unordered_map<int, std::vector<const Template*>> _assetPrefabs;             // exact type -> templates
    std::unordered_map<int, const Template*> _asset2Prefab;
    std::unordered_map<int, VXQuality> _assetQuality;

    // Records and streaming.
    VXCellTable _cells;
    std::unordered_map<int, std::vector<Ref<VXCell>>> _cellCache;
    std::vector<Ref<VXCell>> _visibleCells;
    int _worldX = 0;
    int _worldY = 0;
    Ref<Transform> _spawnPoint;
    Ref<TrafficWaypoint> _spawnWaypoint;
    VXRoadDataList _roadData;
    VXRoadDataList _roadDataCache;

    // Props.
    std::unordered_map<int, std::vector<Ref<VXAsset>>> _assetCache;
    int _vxQuality = 0;
    // Props of live cells waiting to be placed, oldest first: the record's prop index and the
    // template already chosen for it.
    struct PendingAsset {
        Ref<VXCell> cell;
        VXCellRecordRef record;
        std::size_t index = 0;
        int prefabId = 0;
    };
    std::deque<PendingAsset> _pendingAssets;

    // Pedestrians.
    std::vector<Ref<VXNPCTarget>> _npcTargetCache;
    std::vector<Ref<VXNPCMovement>> _npcCache;
    std::unordered_map<int, Ref<VXNPCTarget>> _npctmap;
    NPCFigures _npcStats;

    std::uint32_t _random = 0;
    int _levelVersion = 0;
    std::string _mapname;
    std::string _defaultSpawn;

    // Routes and navigation.
    std::optional<RouteList> _route;
    std::unordered_map<std::string, std::shared_ptr<VXRouteData>> _routeVisited;
    std::shared_ptr<VXRouteData> _routeTarget;
    int _routeIdx = 0;
    std::vector<std::shared_ptr<VXPathData>> _pathPool;
    // Visited (cell, entry side) pairs: the place packed into one number, the sides as a mask.
    std::unordered_map<std::uint64_t, std::uint8_t> _pathVisited;
    VXWaypointSet _exitAvailableHelper{32};
};
