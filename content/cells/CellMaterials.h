#pragma once
#include <memory>

class Material;

// The shared materials of the generated cells: every cell's asphalt is one material, so a map's
// material overrides reach them all.
class CellMaterials {
public:
    static std::shared_ptr<Material> Asphalt();
    static std::shared_ptr<Material> Grass();
    static std::shared_ptr<Material> Pad();            // station forecourts
    static std::shared_ptr<Material> Island();         // roundabout centre
    static std::shared_ptr<Material> Arrow();          // route arrows
    static std::shared_ptr<Material> Lamp(int which);  // 0 red, 1 yellow, 2 green
    static std::shared_ptr<Material> SignalHousing();
};
