/*
 * Picks an arrow from the turn and from the junction's other exits, then passes it to
 * ActivateArrow. The choice can be null, and that is passed on as well.
 */
#include "world/VXOverpassIntersection.h"

#include "platform/engine/SceneObject.h"
#include "world/VXSides.h"

SceneObject* VXOverpassIntersection::Pick(VXDirection cellentry, VXDirection cellexit) const {
    const bool left = IsExit(VXSides::LeftOf(cellentry));
    const bool straight = IsExit(VXSides::StraightOf(cellentry));
    const bool right = IsExit(VXSides::RightOf(cellentry));
    switch (VXSides::TurnOf(cellentry, cellexit)) {
        // The road straight on is tested first: with both straight and right open, ArrowLeftOff
        // wins. A bend whose only exit is the left one gives null.
        case VXSides::Turn::Left:
            if (straight) return ArrowLeftOff.get();
            if (right) return ArrowLeftOn.get();
            return nullptr;
        case VXSides::Turn::Right:
            if (straight) return ArrowRightOff.get();
            if (left) return ArrowRightOn.get();
            return nullptr;
        case VXSides::Turn::Straight:
            if (left) return ArrowStraightL.get();
            if (right) return ArrowStraightR.get();
            return nullptr;
        default:
            return nullptr;
    }
}

void VXOverpassIntersection::ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) {
    ActivateArrow(Pick(cellentry, cellexit));
}
