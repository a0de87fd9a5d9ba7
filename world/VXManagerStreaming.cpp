/*
 * Turns grid coordinates into live cells and takes them back, reusing cells, props and pedestrian
 * nodes through pools instead of destroying them. GetCell looks up or creates the record for a
 * key, takes a cell from the pool of that record's template, sets it up and lists it as visible;
 * ReleaseCell undoes this and refills the pools. The record outlives the live cell, so a place
 * keeps its template between visits. SetWorldOrigin moves the live cells and the physics world
 * together when the origin changes to another cell.
 */
#include <algorithm>

#include "core/QVTools.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"
#include "world/TrafficSystem.h"
#include "world/VXAsset.h"
#include "world/VXCell.h"
#include "world/VXCellKey.h"
#include "world/VXManager.h"
#include "world/VXNPCMovement.h"
#include "world/VXNPCTarget.h"

// Mixes the key's digest with the map-wide _random, so the same coordinates give the same seed for
// as long as _random stays the same.
std::uint32_t VXManager::CalcRandomSeed(int x, int y) const {
    const std::string digest = QVTools::GetMD5(VXCellKey::Make(x, y));
    std::uint32_t sum = 0;
    // The sum of the digest's four little-endian words.
    for (std::size_t i = 0; i < digest.size() && i < 16; ++i)
        sum += QVTools::RotateLeft(static_cast<unsigned char>(digest[i]), static_cast<int>(8 * i));
    return _random ^ sum;
}

// Picks one template id from those listed for this lane count and side. The modulo keeps any seed
// in range: with three candidates, i = 7 gives index 1. An unknown count or side, or an empty
// list, gives nullopt.
std::optional<int> VXManager::GetEntryCell(int lines, VXDirection entry, std::uint32_t i) const {
    auto byLines = _line2entry.find(lines);
    if (byLines == _line2entry.end()) return std::nullopt;
    auto bySide = byLines->second.find(entry);
    if (bySide == byLines->second.end() || bySide->second.empty()) return std::nullopt;
    return bySide->second[i % bySide->second.size()];
}

// The lane count and side matter only when the key has no record yet, which is why InitializeSpawn
// can pass -1 for a cell it knows is recorded. Returns null on failure.
VXCell* VXManager::GetCell(int x, int y, int, int lines, VXDirection entry, VXCell*) {
    const std::string key = VXCellKey::Make(x, y);
    const std::uint32_t seed = CalcRandomSeed(x, y);
    VXCellData* record = _cells.Find(key);
    if (record && record->cell) return record->cell.get();
    if (!record) {
        std::optional<int> id = GetEntryCell(lines, entry, seed);
        if (!id) {
            Log::Error("VXManager: no cell template with " + std::to_string(lines) + " lanes entering for " + key);
            return nullptr;
        }
        // Storing the choice fixes the template for this key, whatever side a later call comes
        // from.
        record = &_cells.GetOrAdd(key, *id);
    }

    const int t = record->prefabid;
    std::vector<Ref<VXCell>>& pool = _cellCache[t];
    while (!pool.empty() && !pool.back()) pool.pop_back();
    if (pool.empty()) {
        auto tmpl = _prefabs.find(t);
        if (tmpl == _prefabs.end()) {
            Log::Error("VXManager: no cell template " + std::to_string(t) + " for " + key);
            return nullptr;
        }
        SceneObject* made = Instantiate(*tmpl->second, &transform());
        VXCell* fresh = made ? made->GetComponent<VXCell>() : nullptr;
        if (!fresh) {
            Log::Error("VXManager: cell template " + tmpl->second->name() + " has no VXCell");
            if (made) SceneObject::Destroy(made);
            return nullptr;
        }
        // A new cell goes through the pool too, so the code below takes its cell from the back in
        // either case.
        pool.emplace_back(fresh);
    }

    VXCell* cell = pool.back().get();
    cell->Initialize(x, y, _worldX, _worldY, record->altitude, seed, _cells.HandleOf(record));
    cell->sceneObject().name = key;
    cell->SetEnableDestinations(record->destinations);
    cell->sceneObject().SetActive(true);
    pool.pop_back();
    record->cell = cell;

    StageCellAssets(cell, *record);
    // Listed before the NPC step, because ReleaseCell on failure has to find the cell here to
    // remove it.
    _visibleCells.emplace_back(cell);
    if (NPCCap > 0 || !_npcCache.empty()) {
        if (!SpawnCellNPCs(cell, *record)) {
            // A half-made cell goes back to its pool with whatever it took, rather than
            // staying live where no release would ever find it.
            Log::Error("VXManager: the setup of cell " + key + " failed; it is released");
            ReleaseCell(cell);
            return nullptr;
        }
    }
    if (_routeTarget) UpdateNextPathCell(_routeTarget->pathidx + 1, cell);
    return cell;
}

void VXManager::ReleaseCell(VXCell* cell) {
    if (!cell) return;
    // The key is read before Reset, as it leads to the record that must let go of this cell.
    const std::string key = cell->GetKey();
    cell->sceneObject().SetActive(false);
    cell->sceneObject().name = "_cached_";
    VXCellData* record = _cells.Find(key);
    // Cleared only if the record still points at this cell, so another live cell under the same
    // key would keep its link.
    if (record && record->cell.get() == cell) record->cell = nullptr;

    DropPendingAssets(cell);  // props never taken stay in their pools
    for (const Ref<VXAsset>& a : cell->Assets()) {
        VXAsset* prop = a.get();
        if (!prop) continue;
        // Asleep first: detached while still switched on, it would wake at the root.
        prop->sceneObject().SetActive(false);
        prop->Transf().SetParent(nullptr);
        _assetCache[prop->PrefabId].emplace_back(prop);
    }
    // Cars heading into the cell go back to the traffic pool before its lanes are unlinked.
    if (TrafficSystem* traffic = TrafficSystem::Instance()) traffic->ReleaseCell(&cell->Transf());

    if (cell->Pedestrians()) {
        for (const Ref<VXNPCTarget>& n : cell->NPCTargets()) {
            VXNPCTarget* node = n.get();
            if (!node) continue;
            node->Transf().SetParent(nullptr);
            node->SetUsed(false);
            _npcTargetCache.emplace_back(node);
        }
        cell->NPCTargets().clear();
        cell->SetPedestrians(false);
    }
    if (!cell->NPCTPs().empty()) {
        for (VXNPCTargetPos& slot : cell->NPCTPs())
            if (VXNPCMovement* npc = slot.NPC.get()) ReleaseNPC(npc);
        cell->NPCTPs().clear();
    }

    cell->Reset();
    // Filed under the record's template id, the one GetCell searches by; the cell's own id serves
    // when the record is gone.
    _cellCache[record ? record->prefabid : cell->PrefabId].emplace_back(cell);
    auto it = std::find_if(_visibleCells.begin(), _visibleCells.end(),
                           [cell](const Ref<VXCell>& c) { return c.get() == cell; });
    // This erase changes _visibleCells, so callers releasing many cells must loop over a copy, as
    // ClearWorld and ResetMap do.
    if (it != _visibleCells.end()) _visibleCells.erase(it);
}

Vector3 VXManager::SetWorldOrigin(int x, int y) {
    if (x == _worldX && y == _worldY) return Vector3::zero;
    // Grid y runs along world x and grid x along world z. Going from (0, 0) to (2, -1) shifts by
    // +1 cell size in x and -2 in z. Subtracting as doubles avoids integer overflow.
    const Vector3 shift{static_cast<float>((static_cast<double>(_worldY) - y) * VXCell::kSize), 0,
                        static_cast<float>((static_cast<double>(_worldX) - x) * VXCell::kSize)};
    _worldX = x;
    _worldY = y;
    for (const Ref<VXCell>& c : _visibleCells)
        if (c) c->ResetOrigin(_worldX, _worldY);
    // The cells' colliders move with Bullet's world as a whole instead of one by one.
    Physics::ShiftOrigin(shift);
    return shift;
}

bool VXManager::IsCellVisible(std::string_view key) const {
    for (const Ref<VXCell>& c : _visibleCells)
        if (c && c->GetKey() == key) return true;
    return false;
}
