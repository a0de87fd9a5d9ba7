#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "world/VXQualityData.h"

class Material;
class Template;

// The prop templates of the city, one per id of PropIds (content/maps/PropIds.h), each a few
// boxes with shared materials, a collider and the VXAsset that the map's prop records name.
// Props with some detail (trees, street lights, houses, factories, cranes) also have a
// low-detail twin of one box, id + kLowOffset, paired with them for the world's quality level;
// maps never name the twins.
class PropTemplates {
public:
    static constexpr int kLowOffset = 1000;

    // Every template: the PropIds ones in table order, then the low-detail twins. Their
    // addresses never change.
    static const std::vector<Template>& Templates();
    static const Template* Find(int id);
    // For VXManager::Assets and VXManager::Quality.
    static std::vector<const Template*> Assets();
    static std::vector<VXQualityData> Quality();
    // The material that every prop painted with it shares ("Glass", "Lamp", "Roof" ...), or none.
    static std::shared_ptr<Material> SharedMaterial(std::string_view name);
};
