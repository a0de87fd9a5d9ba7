/*
 * Builds the lookup maps from the authored template lists when the manager wakes, and checks that
 * road cells can be continued. Awake indexes cells by id and by lanes and side, and
 * CheckChoiceTable then reads both maps. Quality pairs and props follow. A bad cell template is
 * skipped, but a bad quality pair or prop ends Awake at once, so the later steps, down to seeding
 * _random, don't run.
 */
#include "world/VXManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "world/VXAsset.h"
#include "world/VXCell.h"
#include "world/VXLayers.h"
#include "world/VXSides.h"

void VXManager::Awake() {
    _instance = this;
    VXLayers::Apply();
    _line2entry.clear();
    _prefabs.clear();
    _assetQuality.clear();

    for (const Template* t : CellPrefabs) {
        if (!t || !t->Valid()) continue;
        const VXCell* cell = t->Prototype().GetComponent<VXCell>();
        if (!cell) {
            Log::Error("VXManager: cell template " + t->name() + " has no VXCell");
            continue;
        }
        auto held = _prefabs.find(cell->PrefabId);
        if (held != _prefabs.end()) {
            // The first template of an id wins.
            Log::Error("Duplicate PrefabId: " + t->name() + " vs. " + held->second->name());
            continue;
        }
        _prefabs.emplace(cell->PrefabId, t);
        // The choice table for places the map lacks: by the number of lanes entering a side.
        for (VXDirection side : VXSides::kOrder) {
            if (!cell->IsExit(side)) continue;
            // A template with two lanes entering by North adds its id under [2][VXNorth]; one with
            // several road sides is listed once for each.
            const int lanes = QVTools::GetArrayLength(cell->TrafficEntries(side));
            auto [entry, added] = _line2entry.try_emplace(lanes);
            // A new lane count gets an empty list for each side in kOrder, so finding a side here
            // doesn't mean it has a template.
            if (added)
                for (VXDirection s : VXSides::kOrder) entry->second[s];
            entry->second[side].push_back(cell->PrefabId);
        }
    }
    // Runs only after the loop, since a template late in the list may supply the entry an earlier
    // one needs.
    CheckChoiceTable();

    for (const VXQualityData& q : Quality) {
        const VXAsset* normal = q.Normal ? q.Normal->Prototype().GetComponent<VXAsset>() : nullptr;
        const VXAsset* low = q.Low ? q.Low->Prototype().GetComponent<VXAsset>() : nullptr;
        if (!normal || !low) {
            Log::Error("VXManager: a quality pair lacks its normal or low prop");
            return;
        }
        // The normal prop's id is the key, so emplace refuses a second pair for the same normal
        // prop, while several pairs may share a low one.
        if (!_assetQuality.emplace(normal->PrefabId, VXQuality(normal->PrefabId, low->PrefabId)).second) {
            Log::Error("VXManager: duplicate quality pair for prop " + std::to_string(normal->PrefabId));
            return;
        }
    }

    for (const Template* t : Assets) {
        const VXAsset* prop = t && t->Valid() ? t->Prototype().GetComponent<VXAsset>() : nullptr;
        if (!prop) {
            Log::Error("VXManager: prop template " + (t ? t->name() : std::string("(none)")) + " has no VXAsset");
            return;
        }
        // Tested before either map is changed, so a refused duplicate doesn't end up in the list
        // for its type.
        if (_asset2Prefab.count(prop->PrefabId)) {
            Log::Error("VXManager: duplicate prop PrefabId " + std::to_string(prop->PrefabId) + ": " + t->name());
            return;
        }
        _assetPrefabs[static_cast<int>(prop->Type)].push_back(t);
        _asset2Prefab.emplace(prop->PrefabId, t);
    }

    // A negative seed wraps around: -1 becomes 4294967295.
    _random = static_cast<std::uint32_t>(RandomSeed);
}

void VXManager::CheckChoiceTable() const {
    // A neighbour request passes the lanes leaving this side and enters the new place by the
    // facing side: without a template for that pair the place could never be filled.
    for (const Template* t : CellPrefabs) {
        if (!t || !t->Valid()) continue;
        const VXCell* cell = t->Prototype().GetComponent<VXCell>();
        if (!cell) continue;
        auto held = _prefabs.find(cell->PrefabId);
        // Skips a template that lost its id to an earlier one, because it was never entered in the
        // choice table.
        if (held == _prefabs.end() || held->second != t) continue;
        for (VXDirection side : VXSides::kOrder) {
            if (!cell->IsExit(side)) continue;
            const int lanes = QVTools::GetArrayLength(cell->TrafficExits(side));
            const VXDirection facing = VXSides::Facing(side);
            auto byLines = _line2entry.find(lanes);
            // The order matters: at() throws for a missing side, and a side that is present may
            // still hold an empty list.
            const bool filled =
                byLines != _line2entry.end() && byLines->second.count(facing) && !byLines->second.at(facing).empty();
            if (!filled)
                Log::Error("VXManager: cell template " + t->name() + " leads " + std::to_string(lanes) +
                           " lanes out by " + std::string(VXSides::Name(side)) + ", but no template takes " +
                           std::to_string(lanes) + " lanes in by " + std::string(VXSides::Name(facing)));
        }
    }
}

void VXManager::OnDestroy() {
    // A manager that woke later has already replaced the reference, and destroying the older one
    // must not clear it.
    if (_instance.get() == this) _instance = nullptr;
}

VXDirection VXManager::GetOppositeDirection(VXDirection d) { return VXSides::Facing(d); }

// Larger y is North and larger x is West. The y difference is decided first, so (0, 0) to (3, 1)
// gives VXNorth, (0, 0) to (1, 0) gives VXWest, and equal places give VXNone.
VXDirection VXManager::GetExitDirection(int fromX, int fromY, int toX, int toY) {
    if (fromY < toY) return VXNorth;
    if (toY < fromY) return VXSouth;
    if (fromX < toX) return VXWest;
    if (toX < fromX) return VXEast;
    return VXNone;
}
