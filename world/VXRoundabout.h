#pragma once
#include <array>

#include "platform/engine/Ref.h"
#include "world/VXCell.h"

class SceneObject;

// A roundabout: four authored arrows (0 right turn, 1 straight on, 2 left turn, 3 turn back)
// serve every entry side, turned to it when shown.
class VXRoundabout : public VXCell {
public:
    std::array<Ref<SceneObject>, 4> Arrows;

    void ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) override;
};
