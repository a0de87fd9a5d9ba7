#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "world/TrafficWaypoint.h"
#include "world/VXAsset.h"
#include "world/VXCell.h"
#include "world/VXCellData.h"
#include "world/VXCellKey.h"
#include "world/VXManager.h"
#include "world/VXPlayer.h"
#include "world/VXSides.h"

void VXManager::ForgetSpawnPoint() {
    // Destroyed at the end of the frame, as everything the frame's walks may still meet; hidden
    // at once, so look-ups in the rest of the frame find only a spawn point made after this.
    if (Transform* point = _spawnPoint.get()) {
        point->sceneObject().SetActive(false);
        SceneObject::Destroy(&point->sceneObject());
    }
    _spawnPoint = nullptr;
    _spawnWaypoint = nullptr;
}

Vector3 VXManager::InitializeSpawn(std::string_view cellkey, VXDirection entry) {
    if (_spawnPoint) return Vector3::zero;
    SceneObject* point = SceneObject::Create("vxspawnpoint");
    _spawnPoint = &point->transform();
    SpawnCell = std::string(cellkey);

    // A key from a save may name a place this map does not have: spawning at the world origin
    // would drop the truck off the road, so the map's own spawn takes over.
    std::optional<VXCellKey::XY> xy = VXCellKey::Parse(SpawnCell);
    if (!xy || !_cells.Has(SpawnCell)) {
        if (_defaultSpawn.empty() || !_cells.Has(_defaultSpawn)) {
            Log::Error("VXManager: no cell record for spawn key " + Log::Quote(SpawnCell) + " and no default spawn");
            return Vector3::zero;
        }
        Log::Error("VXManager: no cell record for spawn key " + Log::Quote(SpawnCell) + "; spawning at the map's default " +
                   _defaultSpawn);
        SpawnCell = _defaultSpawn;
        xy = VXCellKey::Parse(SpawnCell);
    }

    const Vector3 shift = SetWorldOrigin(xy->x, xy->y);
    VXCell* cell = GetCell(xy->x, xy->y, 0, -1, VXEast, nullptr);
    if (!cell) {
        Log::Error("VXManager: spawn cell " + SpawnCell + " cannot be made live");
        return shift;
    }

    TrafficWaypoint* w = nullptr;
    if (entry == VXNone) {
        cell->GetAllTrafficEntries(_roadData, _roadDataCache);
        if (!_roadData.empty())
            w = _roadData[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_roadData.size())))]
                    ->waypoint.get();
    } else if (VXSides::IsSingle(entry)) {
        for (const Ref<TrafficWaypoint>& lane : cell->TrafficEntries(entry))
            if (lane) {
                w = lane.get();
                break;
            }
    } else {
        Log::Error("VXManager: spawn entry " + std::to_string(static_cast<int>(entry)) + " is not a single side");
        return shift;
    }
    if (!w) {
        Log::Error("VXManager: spawn cell " + SpawnCell + " has no entry lane" +
                   (entry == VXNone ? std::string() : " on " + std::string(VXSides::Name(entry))));
        return shift;
    }

    // One node into the cell, unless the lane leaves the cell at once.
    if (w->Destinations && !w->Destinations->empty()) {
        if (TrafficWaypoint* next = (*w->Destinations)[0].get()) {
            cell->GetAllTrafficExits(_roadData, _roadDataCache);
            const bool exits = std::any_of(_roadData.begin(), _roadData.end(),
                                           [next](const auto& r) { return r->waypoint.get() == next; });
            if (!exits) w = next;
        }
    }
    _spawnPoint->SetPositionAndRotation(w->Transf().position(), w->Transf().rotation());
    _spawnWaypoint = w;
    return shift;
}

void VXManager::InitializePlayer(VXPlayer* plr) {
    if (!plr || SpawnCell.empty() || !_spawnWaypoint) return;
    VXCellData* record = _cells.Find(SpawnCell);
    VXCell* cell = record ? record->cell.get() : nullptr;
    plr->Initialize(cell, _spawnWaypoint.get());
    if (cell) cell->SpawnNeighbours(plr->Transf().position());
}

void VXManager::ClearWorld() {
    const std::vector<Ref<VXCell>> live = _visibleCells;
    for (const Ref<VXCell>& c : live)
        if (c) ReleaseCell(c.get());
    _pendingAssets.clear();
    for (auto& [id, pool] : _cellCache) {
        for (const Ref<VXCell>& c : pool)
            if (c) SceneObject::Destroy(&c->sceneObject());
        pool.clear();
    }
    _cellCache.clear();
    for (auto& [id, pool] : _assetCache) {
        for (const Ref<VXAsset>& a : pool)
            if (a) SceneObject::Destroy(&a->sceneObject());
        pool.clear();
    }
    // The route and the searches' steps name records of the table: they go with it.
    ClearRoute();
    _routeVisited.clear();
    ResetSearch();
    for (const auto& entry : _cells) entry.second->cell = nullptr;
    _cells.Clear();
    _assetCache.clear();
    _visibleCells.clear();
    ForgetSpawnPoint();
    _worldX = _worldY = 0;
    _defaultSpawn.clear();
}

void VXManager::ResetMap() {
    ForgetSpawnPoint();
    const std::vector<Ref<VXCell>> live = _visibleCells;
    for (const Ref<VXCell>& c : live)
        if (c) ReleaseCell(c.get());
    _visibleCells.clear();
}
