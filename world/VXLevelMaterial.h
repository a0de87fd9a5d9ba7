#pragma once
#include <string>
#include <vector>

#include "world/VXMaterialSwap.h"

// Material overrides for the maps whose file name LevelName contains.
struct VXLevelMaterial {
    std::string LevelName;
    std::vector<VXMaterialSwap> Swap;
    bool Foldout = false;  // authoring display state
};
