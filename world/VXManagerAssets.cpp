#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "world/VXAsset.h"
#include "world/VXAssetData.h"
#include "world/VXCell.h"
#include "world/VXCellData.h"
#include "world/VXDestination.h"
#include "world/VXManager.h"

void VXManager::SpawnCellAssets(VXCell* cell, const VXCellData& record) {
    for (auto& [id, q] : _assetQuality) q.Reset();
    for (const VXAssetData& ad : record.assets) SpawnAsset(cell, ad);
    if (!record.destinations || !record.destassets) return;
    const std::vector<int>& slots = *record.destassets;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i >= cell->Destinations.size() || slots[i] < 0) continue;
        if (VXDestination* d = cell->Destinations[i].get()) d->Asset = cell->GetAsset(slots[i]);
    }
}

void VXManager::SpawnAsset(VXCell* cell, const VXAssetData& ad) {
    VXAsset* prop = GetCellAsset(ad.prefabid);
    if (!prop) return;
    prop->SetIdx(ad.idx);
    Transform& tf = prop->Transf();
    tf.SetParent(&cell->Transf(), false);
    tf.SetLocalPosition({static_cast<float>(ad.pos0), static_cast<float>(ad.pos2), static_cast<float>(ad.pos1)});
    tf.SetLocalEulerAngles({static_cast<float>(ad.rot1), static_cast<float>(ad.rot), static_cast<float>(ad.rot2)});
    prop->DeSerializeCustom(ad.custom);
    prop->Show(true);
    cell->AddAsset(prop);
}

namespace {

VXAsset* TakeFromPool(std::vector<Ref<VXAsset>>& pool) {
    while (!pool.empty()) {
        VXAsset* prop = pool.back().get();
        pool.pop_back();
        if (!prop) continue;  // destroyed while idle
        prop->sceneObject().SetActive(true);
        return prop;
    }
    return nullptr;
}

VXAsset* Make(const Template& t) {
    SceneObject* made = Instantiate(t);
    VXAsset* prop = made ? made->GetComponent<VXAsset>() : nullptr;
    if (!prop && made) SceneObject::Destroy(made);
    return prop;
}

}  // namespace

VXAsset* VXManager::GetCellAsset(int prefabId) {
    auto q = _assetQuality.find(prefabId);
    if (q != _assetQuality.end()) prefabId = q->second.GetNextPrefabId(_vxQuality);
    std::vector<Ref<VXAsset>>& pool = _assetCache[prefabId];
    if (VXAsset* prop = TakeFromPool(pool)) return prop;
    auto t = _asset2Prefab.find(prefabId);
    if (t == _asset2Prefab.end()) return nullptr;
    VXAsset* prop = Make(*t->second);
    if (prop) prop->sceneObject().SetActive(true);
    return prop;
}

VXAsset* VXManager::GetRandomCellAsset(VXAssetType type, std::uint32_t seed) {
    auto list = _assetPrefabs.find(static_cast<int>(type));
    if (list == _assetPrefabs.end() || list->second.empty()) return nullptr;
    const Template* t = list->second[seed % list->second.size()];
    const VXAsset* proto = t->Prototype().GetComponent<VXAsset>();
    if (!proto) return nullptr;
    std::vector<Ref<VXAsset>>& pool = _assetCache[proto->PrefabId];
    if (VXAsset* prop = TakeFromPool(pool)) return prop;
    VXAsset* prop = Make(*t);
    if (prop) prop->sceneObject().SetActive(true);
    return prop;
}
