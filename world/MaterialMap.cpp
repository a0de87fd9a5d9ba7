/*
 * Copies the look chosen by the flag onto the target material in place, so everything that shares
 * the target changes with it.
 */
#include "world/MaterialMap.h"

#include "core/QVTools.h"
#include "platform/render/Material.h"

void MaterialMap::Apply(bool active) const {
    const std::shared_ptr<Material>& source = active ? Active : Inactive;
    if (Target && source && source != Target) QVTools::CopyMaterial(*Target, *source);
}

void MaterialMap::Apply(const std::vector<MaterialMap>& maps, bool active) {
    for (const MaterialMap& m : maps) m.Apply(active);
}
