#pragma once
#include "platform/engine/Ref.h"
#include "world/VXCell.h"

class SceneObject;

// A junction under an overpass: the arrow depends on the turn and on which other roads are
// there ("Off" arrows skip a road that goes straight on).
class VXOverpassIntersection : public VXCell {
public:
    Ref<SceneObject> ArrowRightOff, ArrowRightOn, ArrowLeftOn, ArrowLeftOff, ArrowStraightL, ArrowStraightR;

    void ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) override;
    SceneObject* Pick(VXDirection cellentry, VXDirection cellexit) const;
};
