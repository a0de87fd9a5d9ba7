#pragma once
#include <memory>
#include <string>

#include "core/ItemProperties.h"
#include "platform/render/Material.h"

// A body paint of one vehicle. The truck puts Mat into the first material slot of each of its
// paint targets; for the vehicle's custom paint the material first takes the custom colour.
class PaintProperties : public ItemProperties {
public:
    std::string Name;
    std::shared_ptr<Material> Mat;
};
