#pragma once
#include <memory>

class Material;

// A material of the templates (Base) and the one whose shader and properties replace it on the
// maps of the owning VXLevelMaterial.
struct VXMaterialSwap {
    std::shared_ptr<Material> Base;
    std::shared_ptr<Material> Override;
};
