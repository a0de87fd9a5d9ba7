#pragma once
#include "platform/engine/Ref.h"
#include "world/VXCell.h"

class SceneObject;

// A four-lane junction with a right-turn lane: the arrow depends on the turn and on which other
// roads are there.
class VX4LineRTIntersection : public VXCell {
public:
    Ref<SceneObject> RightOn, RightOff, LeftOn, LeftOff, StraightL, StraightR;

    void ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) override;
    SceneObject* Pick(VXDirection cellentry, VXDirection cellexit) const;
};
