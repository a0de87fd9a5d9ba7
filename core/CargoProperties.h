#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

class Template;

// A cargo of the catalogue vocabulary; no part of this game reads it yet.
class CargoProperties : public Behaviour {
public:
    int ID = 0;
    int TrailerMaterialSlot = 0;
    std::shared_ptr<Material> TrailerMaterial;
    const Template* Prefab = nullptr;

    int DataIdx() const { return _dataIdx; }
    void SetDataIdx(int index) { _dataIdx = index; }

private:
    int _dataIdx = 0;
};
