/*
 * Steps through the light materials on a timer that Start arms and Update checks and rearms.
 */
#include "world/VXXmasTree.h"

#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"

void VXXmasTree::Start() { _changeTime = Time::time + CycleTime; }

void VXXmasTree::Update() {
    if (Time::time <= _changeTime || Mats.empty()) return;
    // With three materials the index runs 0, 1, 2, 0; the empty check above keeps the modulo from
    // dividing by zero.
    _midx = (_midx + 1) % static_cast<int>(Mats.size());
    _changeTime = Time::time + CycleTime;
    Renderer* lights = LightsRenderer.get();
    if (!lights) return;
    std::vector<std::shared_ptr<Material>> materials = lights->sharedMaterials();
    if (MaterialSlot < 0 || MaterialSlot >= static_cast<int>(materials.size())) return;
    materials[static_cast<std::size_t>(MaterialSlot)] = Mats[static_cast<std::size_t>(_midx)];
    lights->SetSharedMaterials(std::move(materials));
}
