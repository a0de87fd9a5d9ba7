#pragma once
#include <cstdint>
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
#include "world/VXCellTable.h"
#include "world/VXDestinationType.h"
#include "world/VXDirection.h"
#include "world/VXLevelMaterial.h"
#include "world/VXQuality.h"
#include "world/VXQualityData.h"
#include "world/VXRoadData.h"
#include "world/VXSubLevel.h"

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
// VXManagerNPCs.cpp (pedestrians); map loading, spawning and the route operations have their
// own sources as well.
class VXManager : public Behaviour {
public:
    // A route target with the planned cell steps that lead to it.
    class VXPathData;
    class VXRouteData {
    public:
        VXRouteData() = default;
        VXRouteData(int tx, int ty, VXDirection targetEntry);

        std::string key;
        int x = 0;
        int y = 0;
        int visitcount = 0;
        VXDirection exit = VXNone;
        VXDirection entry = VXNone;  // mask of the sides the target may be entered by
        VXDestinationType type = VXDestination1;
        VXCellData* celldata = nullptr;
        std::vector<std::shared_ptr<VXPathData>> path;
        int pathidx = 0;

        std::string ToString() const;
        std::string getpathstring() const;
        std::string RouteKey() const;
    };

    // One step of a route, also a node of a search.
    class VXPathData {
    public:
        VXPathData(int x, int y, VXDirection entrySide, VXCellData* record);

        int X = 0;
        int Y = 0;
        int distance = 0;
        std::string key;
        VXCellData* cd = nullptr;
        std::shared_ptr<VXPathData> prev;
        VXDirection entry = VXNone;
        VXDirection exit = VXNone;

        bool Equals(const VXPathData& other) const { return this == &other || (X == other.X && Y == other.Y); }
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
    std::vector<VXLevelMaterial> LevelMaterials;
    std::vector<std::shared_ptr<VXSubLevel>> SubLevels;
    std::vector<VXQualityData> Quality;

    // Squared distances within which Medium and Near props are shown.
    static inline float MediumDrawDistanceSq = 10000;
    static inline float NearDrawDistanceSq = 4900;

    static VXManager* Instance() { return _instance.get(); }

    // --- Map loading ----------------------------------------------------------------------
    bool LoadWorld(std::string_view name);
    void SetLevelMaterials(std::string_view name);
    bool IsReady() const;

    const VXCellTable& Cells() const { return _cells; }
    const std::unordered_map<int, const Template*>& Prefabs() const { return _prefabs; }
    const std::unordered_map<int, const Template*>& Asset2Prefab() const { return _asset2Prefab; }
    int LevelVersion() const { return _levelVersion; }
    const std::string& MapName() const { return _mapname; }
    Transform* SpawnPoint() const { return _spawnPoint.get(); }
    int AssetQuality() const { return _vxQuality; }
    void SetAssetQuality(int quality) { _vxQuality = quality; }

    // --- Streaming, pools and the floating origin --------------------------------------
    // The live cell at (x, y), made live when needed; for a place the map lacks, lines and
    // entry choose the template. None when no cell can be made.
    VXCell* GetCell(int x, int y, int altitude, int lines, VXDirection entry, VXCell* fromCell);
    void ReleaseCell(VXCell* cell);
    Vector3 SetWorldOrigin(int x, int y);
    Vector3 InitializeSpawn(std::string_view cellkey, VXDirection entry);
    void InitializePlayer(VXPlayer* plr);
    bool IsCellVisible(std::string_view key) const;
    void ClearWorld();
    void ResetMap();
    int WorldX() const { return _worldX; }
    int WorldY() const { return _worldY; }
    const std::vector<Ref<VXCell>>& VisibleCells() const { return _visibleCells; }

    // --- Props ----------------------------------------------------------------------------
    void SpawnCellAssets(VXCell* cell, const VXCellData& record);
    void SpawnAsset(VXCell* cell, const VXAssetData& ad);
    VXAsset* GetCellAsset(int prefabId);
    VXAsset* GetRandomCellAsset(VXAssetType type, std::uint32_t seed);

    // --- Pedestrians ----------------------------------------------------------------------
    VXNPCTarget* GetNPCTarget();
    void ReleaseNPCTarget(VXNPCTarget* t);
    VXNPCMovement* GetNPC();
    void ReleaseNPC(VXNPCMovement* t);

    // --- Routes ---------------------------------------------------------------------------
    std::shared_ptr<VXRouteData> FindRouteToCell(int tx, int ty, VXDirection targetentry, TrafficWaypoint* source,
                                                 VXDestinationType desttype, bool activate);
    std::shared_ptr<VXRouteData> FindRouteToTarget(int tx, int ty, VXDirection targetentry, VXDestinationType desttype,
                                                   VXCell* c);
    std::vector<std::shared_ptr<VXPathData>>& GetAdjacentCells(VXCell* c, TrafficWaypoint* w);
    VXDirection GetCellEntryFromWaypoint(TrafficWaypoint* wp, VXCell* c);
    static bool GetCellEntry(const VXCell* cell, const TrafficWaypoint* wp, VXDirection& side);
    bool IsExitAvailable(const std::vector<Ref<TrafficWaypoint>>* wps, const std::vector<Ref<TrafficWaypoint>>& exits,
                         const Transform* parent);
    static VXDirection GetOppositeDirection(VXDirection d);
    static VXDirection GetExitDirection(int fromX, int fromY, int toX, int toY);
    void PreparePathPool(TrafficWaypoint* wp, VXCell* c);
    std::optional<std::vector<std::shared_ptr<VXPathData>>> FindPathToTarget();
    void Expand(const std::shared_ptr<VXPathData>& parent);
    void AddNewPathData(const std::shared_ptr<VXPathData>& parent, int x, int y, VXDirection entry);
    void AddVisitedPath(const VXPathData& pd);
    bool IsPathVisited(std::string_view key, VXDirection entry) const;

    RouteList FindDestinationRoute(VXCell* srccell, TrafficWaypoint* wp, VXDestinationType desttype, int count,
                                   const QVTools::IsCallbackArg& customCheck);

    VXRouteData* RouteTarget() const { return _routeTarget.get(); }
    void SetRoute(std::shared_ptr<VXRouteData> route);
    void SetRoute(RouteList routes);
    bool SetRouteTarget(int idx);
    void ClearRoute();
    void HideDirectionArrows();
    void UpdatePlayerCell(VXCell* c, TrafficWaypoint* wp);
    void UpdateNextPathCell(int pathIdx, VXCell* c);

    void BuildRoute(int destinationCount, VXDestinationType type, int minDestDistance);
    std::shared_ptr<VXRouteData> GetNextRouteCell(const std::shared_ptr<VXRouteData>& rd, VXCell* c);
    std::shared_ptr<VXRouteData> GetRouteData(int x, int y, VXDirection ent);
    VXRoadData* FindCellExit(TrafficWaypoint* wp, VXCell* cell);

    QVTools::CallbackArg OnCellChanged;
    QVTools::CallbackArg OnPathUpdated;
    QVTools::CallbackArg OnTargetReached;
    QVTools::CallbackArg OnNextTarget;

    // --- Engine moments -------------------------------------------------------------------
    void Awake() override;
    void OnDestroy() override;

private:
    // Map loading.
    bool LoadCells(const JsonDict& cells, const std::shared_ptr<VXSubLevel>& sublvl);

    // Streaming.
    std::uint32_t CalcRandomSeed(int x, int y) const;
    std::optional<int> GetEntryCell(int lines, VXDirection entry, std::uint32_t i) const;

    // Pedestrians.
    bool SpawnCellNPCs(VXCell* cell, const VXCellData& record);

    // Routes.
    bool _FindCellWaypoint(TrafficWaypoint* w, TrafficWaypoint* wp, const Transform* parent);
    bool _IsExitAvailable(TrafficWaypoint* wp, TrafficWaypoint* exit, const Transform* parent);
    VXRoadData* _FindCellExit(TrafficWaypoint* wp);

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

    // Pedestrians.
    std::vector<Ref<VXNPCTarget>> _npcTargetCache;
    std::vector<Ref<VXNPCMovement>> _npcCache;
    std::unordered_map<int, Ref<VXNPCTarget>> _npctmap;

    std::uint32_t _random = 0;
    int _levelVersion = 0;
    std::string _mapname;

    // Routes and navigation.
    std::optional<RouteList> _route;
    std::unordered_map<std::string, std::shared_ptr<VXRouteData>> _routeVisited;
    std::shared_ptr<VXRouteData> _routeTarget;
    int _routeIdx = 0;
    std::vector<std::shared_ptr<VXPathData>> _pathPool;
    std::unordered_map<std::string, bool> _pathVisited;
    std::unordered_map<const TrafficWaypoint*, bool> _exitAvailableHelper;
};
