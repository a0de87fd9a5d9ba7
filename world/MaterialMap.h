#pragma once
#include <memory>
#include <vector>

class Material;

// A material that switches between two looks: applied with the flag set, Target takes the shader
// and every property of Active; with it clear, those of Inactive. The climate's night and snow
// sets are lists of these.
struct MaterialMap {
    std::shared_ptr<Material> Target;
    std::shared_ptr<Material> Active;
    std::shared_ptr<Material> Inactive;

    // Missing materials leave the map alone.
    void Apply(bool active) const;
    // Map by map, in order; an empty list does nothing.
    static void Apply(const std::vector<MaterialMap>& maps, bool active);
};
