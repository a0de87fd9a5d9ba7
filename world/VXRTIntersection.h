#pragma once
#include "platform/engine/Ref.h"
#include "world/VXCell.h"

class SceneObject;

// A junction with a separate right-turn lane: right turns show its own arrows, straight on and
// left turns the plain cell's.
class VXRTIntersection : public VXCell {
public:
    Ref<SceneObject> ArrowOff, ArrowOn;

    void ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) override;
};
