#pragma once
#include <memory>
#include <string>

#include "core/ItemProperties.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

// A wheel set of one vehicle: the meshes of the front and rear wheels and the rim material.
class WheelProperties : public ItemProperties {
public:
    std::string Name;
    std::shared_ptr<Mesh> FrontMesh;
    std::shared_ptr<Mesh> RearMesh;
    std::shared_ptr<Material> SecondMaterial;
};
