/*
 * Fills a cell with the props its record lists, in one call or spread over frames. SpawnCellAssets
 * places the whole list; StageCellAssets places what is needed at once and queues the rest in
 * _pendingAssets, which Update works off from the front and FinishCellAssets clears early for one
 * cell. Both resolve the prefab id, take an idle prop from _assetCache or make one from its
 * template, and hand it to PlaceAsset. Destinations are bound after the props, because they look
 * them up in the cell.
 */
#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "world/VXAsset.h"
#include "world/VXAssetData.h"
#include "world/VXCell.h"
#include "world/VXCellData.h"
#include "world/VXDestination.h"
#include "world/VXManager.h"

namespace {

VXAsset* Make(const Template& t) {
    SceneObject* made = Instantiate(t);
    VXAsset* prop = made ? made->GetComponent<VXAsset>() : nullptr;
    if (!prop && made) SceneObject::Destroy(made);
    return prop;
}

}  // namespace

void VXManager::SpawnCellAssets(VXCell* cell, const VXCellData& record) {
    for (auto& [id, q] : _assetQuality) q.Reset();
    for (const VXAssetData& ad : record.assets) SpawnAsset(cell, ad);
    BindDestinations(cell, record);
}

void VXManager::BindDestinations(VXCell* cell, const VXCellData& record) {
    if (!record.destinations || !record.destassets) return;
    const std::vector<int>& slots = *record.destassets;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Slot i of the record belongs to destination i of the cell and holds a prop's idx. A
        // negative slot leaves its destination unbound.
        if (i >= cell->Destinations.size() || slots[i] < 0) continue;
        if (VXDestination* d = cell->Destinations[i].get()) d->Asset = cell->GetAsset(slots[i]);
    }
}

void VXManager::SpawnAsset(VXCell* cell, const VXAssetData& ad) {
    PlaceAsset(cell, ad, TakeAsset(ChoosePrefabId(ad.prefabid), false));
}

void VXManager::PlaceAsset(VXCell* cell, const VXAssetData& ad, VXAsset* prop) {
    if (!prop) return;
    prop->SetIdx(ad.idx);
    Transform& tf = prop->Transf();
    tf.SetParent(&cell->Transf(), false);
    // The record's last two numbers change places: pos0 3, pos1 7, pos2 1 gives the local position
    // (3, 1, 7).
    tf.SetLocalPosition({static_cast<float>(ad.pos0), static_cast<float>(ad.pos2), static_cast<float>(ad.pos1)});
    tf.SetLocalEulerAngles({static_cast<float>(ad.rot1), static_cast<float>(ad.rot), static_cast<float>(ad.rot2)});
    prop->DeSerializeCustom(ad.custom);
    // Woken where it stands. A prop that waits for the culling pass stays asleep: it would be
    // hidden again at once (AddAsset), its colliders made and dropped for nothing.
    if (prop->DrawDistance == VXDrawDistance::Always) prop->Show(true);
    cell->AddAsset(prop);
}

void VXManager::StageCellAssets(VXCell* cell, VXCellData& record) {
    if (PropsPerFrame <= 0) {
        SpawnCellAssets(cell, record);
        return;
    }
    for (auto& [id, q] : _assetQuality) q.Reset();
    const std::vector<int>* served = record.destinations && record.destassets ? &*record.destassets : nullptr;
    for (std::size_t i = 0; i < record.assets.size(); ++i) {
        const VXAssetData& ad = record.assets[i];
        const int id = ChoosePrefabId(ad.prefabid);  // in record order, whatever waits
        auto t = _asset2Prefab.find(id);
        if (t == _asset2Prefab.end()) continue;  // no template: skipped, as at once
        const VXAsset* proto = t->second->Prototype().GetComponent<VXAsset>();
        // Placed now if the prototype has no VXAsset to ask, if it draws at any distance, or if a
        // destination slot names its idx: BindDestinations runs at the end of this call and needs
        // that prop in the cell.
        const bool now = !proto || proto->DrawDistance == VXDrawDistance::Always ||
                         (served && std::find(served->begin(), served->end(), ad.idx) != served->end());
        if (now)
            PlaceAsset(cell, ad, TakeAsset(id, false));
        else
            _pendingAssets.push_back({cell, _cells.HandleOf(&record), i, id});
    }
    BindDestinations(cell, record);
}

void VXManager::PlacePending(std::size_t at) {
    // A copy, because the erase on the next line would leave a reference pointing at another entry
    // or past the end.
    const PendingAsset p = _pendingAssets[at];
    _pendingAssets.erase(_pendingAssets.begin() + static_cast<std::ptrdiff_t>(at));
    VXCell* cell = p.cell.get();
    const VXCellData* record = p.record.get();
    // An entry may outlive what it was queued for: the cell or record may be gone, or the cell may
    // carry another record by now. Such an entry is dropped without placing a prop.
    if (!cell || !record || cell->Record() != record || p.index >= record->assets.size()) return;
    PlaceAsset(cell, record->assets[p.index], TakeAsset(p.prefabId, false));
}

void VXManager::Update() {
    // Each call removes one entry even if it places nothing, so stale entries use up the frame's
    // share too.
    for (int n = 0; n < PropsPerFrame && !_pendingAssets.empty(); ++n) PlacePending(0);
}

void VXManager::FinishCellAssets(const VXCell* cell) {
    // The index stays put after PlacePending, since the erase moves the next entry into its place.
    // A null cell finishes the whole queue.
    for (std::size_t i = 0; i < _pendingAssets.size();) {
        if (!cell || _pendingAssets[i].cell.get() == cell)
            PlacePending(i);
        else
            ++i;
    }
}

bool VXManager::HasPendingAssets(const VXCell* cell) const {
    return std::any_of(_pendingAssets.begin(), _pendingAssets.end(),
                       [cell](const PendingAsset& p) { return p.cell.get() == cell; });
}

void VXManager::DropPendingAssets(const VXCell* cell) {
    std::erase_if(_pendingAssets, [cell](const PendingAsset& p) { return !p.cell || p.cell.get() == cell; });
}

int VXManager::ChoosePrefabId(int prefabId) {
    auto q = _assetQuality.find(prefabId);
    return q == _assetQuality.end() ? prefabId : q->second.GetNextPrefabId(_vxQuality);
}

VXAsset* VXManager::TakeAsset(int prefabId, bool activate) {
    std::vector<Ref<VXAsset>>& pool = _assetCache[prefabId];
    while (!pool.empty()) {
        VXAsset* prop = pool.back().get();
        pool.pop_back();
        if (!prop) continue;  // destroyed while idle
        if (activate) prop->sceneObject().SetActive(true);
        return prop;
    }
    auto t = _asset2Prefab.find(prefabId);
    if (t == _asset2Prefab.end()) return nullptr;
    VXAsset* prop = Make(*t->second);
    // A new prop is set to the asked state either way; a pooled one taken with activate false is
    // left as it was.
    if (prop) prop->sceneObject().SetActive(activate);
    return prop;
}

VXAsset* VXManager::GetCellAsset(int prefabId) { return TakeAsset(ChoosePrefabId(prefabId), true); }

VXAsset* VXManager::GetRandomCellAsset(VXAssetType type, std::uint32_t seed) {
    auto list = _assetPrefabs.find(static_cast<int>(type));
    if (list == _assetPrefabs.end() || list->second.empty()) return nullptr;
    // The same seed and list give the same template: seed 10 with 4 templates picks index 2.
    const Template* t = list->second[seed % list->second.size()];
    const VXAsset* proto = t->Prototype().GetComponent<VXAsset>();
    if (!proto) return nullptr;
    return TakeAsset(proto->PrefabId, true);  // no quality step here
}
