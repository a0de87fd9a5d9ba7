/*
 * Saves and restores a vehicle's paint index, and paints by swapping one entry in the body's
 * material list.
 */
#include "world/VXVehicle.h"

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/json/JsonList.h"
#include "platform/render/Renderer.h"
#include "world/VXRecordInt.h"

JsonValue VXVehicle::SerializeCustom() { return JsonValue(JsonList{JsonValue(MaterialIndex)}); }

void VXVehicle::DeSerializeCustom(const JsonValue& custom) {
    if (custom.IsNull()) return;
    const JsonList items = custom.IsList() ? custom.AsList() : JsonList();
    const std::optional<int> idx = items.empty() ? std::nullopt : VXRecordInt::Convert(items[0]);
    if (!idx) {
        Log::Warning("VXVehicle " + Log::Quote(sceneObject().name) + ": custom data without a paint index; it keeps its paint");
        return;
    }
    // A stored -1 stays -1, because SetMaterial draws the random entry into its own parameter;
    // saving therefore writes -1 again, not the paint drawn.
    MaterialIndex = *idx;
    SetMaterial(MaterialIndex);
}

void VXVehicle::SetMaterial(int idx) {
    const int count = static_cast<int>(Mats.size());
    // With three paints, -1 to 2 pass and 3 is refused. The empty list needs its own test, since
    // -1 would pass the range check.
    if (idx < -1 || idx >= count || count == 0) return;
    if (idx == -1) idx = Random::Range(0, count);
    Renderer* body = VehicleMesh.get();
    if (!body) return;
    std::vector<std::shared_ptr<Material>> materials = body->sharedMaterials();
    if (MaterialSlot < 0 || MaterialSlot >= static_cast<int>(materials.size())) {
        Log::Warning("VXVehicle " + Log::Quote(sceneObject().name) + ": the body has no material slot " +
                     std::to_string(MaterialSlot) + "; it keeps its paint");
        return;
    }
    // Only this slot changes; the body's other materials go back as they were read.
    materials[static_cast<std::size_t>(MaterialSlot)] = Mats[static_cast<std::size_t>(idx)];
    body->SetSharedMaterials(std::move(materials));
}
