/*
 * Parks one shared flare here while the shown headlamps go without, then points them back at it.
 */
#include "vehicle/HeadlampFlares.h"

#include "platform/engine/SceneObject.h"

namespace {
bool Shown(const Light* l) { return l && l->sceneObject().activeInHierarchy(); }
}  // namespace

void HeadlampFlares::TakeAway(const std::vector<Ref<Light>>& headlamps) {
    for (const Ref<Light>& ref : headlamps) {
        Light* l = ref.get();
        if (!Shown(l)) continue;
        // Taken before the reset; a repeated call meets empty lamps and leaves the held flare
        // alone.
        if (!_flare) _flare = l->flare;
        l->flare.reset();
    }
}

void HeadlampFlares::GiveBack(const std::vector<Ref<Light>>& headlamps) const {
    if (!_flare) return;
    for (const Ref<Light>& ref : headlamps)
        if (Light* l = ref.get(); Shown(l)) l->flare = _flare;
}
