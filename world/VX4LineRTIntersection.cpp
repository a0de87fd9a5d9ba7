/*
 * Picks the arrow object for a way through the junction and hands it to ActivateArrow. The choice
 * rests on the turn and on which sides, seen from the entry, are exits.
 */
#include "world/VX4LineRTIntersection.h"

#include "platform/engine/SceneObject.h"
#include "world/VXSides.h"

SceneObject* VX4LineRTIntersection::Pick(VXDirection cellentry, VXDirection cellexit) const {
    const bool left = IsExit(VXSides::LeftOf(cellentry));
    const bool straight = IsExit(VXSides::StraightOf(cellentry));
    const bool right = IsExit(VXSides::RightOf(cellentry));
    switch (VXSides::TurnOf(cellentry, cellexit)) {
        case VXSides::Turn::Left:
            // A left turn with a road to the right gives LeftOn, even if straight exists too; with
            // neither there is none.
            if (right) return LeftOn.get();
            if (straight) return LeftOff.get();
            return nullptr;
        case VXSides::Turn::Right:
            if (left) return RightOn.get();
            if (straight) return RightOff.get();
            return nullptr;
        case VXSides::Turn::Straight:
            if (left) return StraightL.get();
            if (right) return StraightR.get();
            return nullptr;
        default:
            return nullptr;
    }
}

void VX4LineRTIntersection::ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) {
    ActivateArrow(Pick(cellentry, cellexit));
}
