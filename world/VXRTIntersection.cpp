/*
 * Right turns choose between ArrowOn and ArrowOff by the other exits; straight and left turns go
 * through the inherited PlainArrow.
 */
#include "world/VXRTIntersection.h"

#include "platform/engine/SceneObject.h"
#include "world/VXSides.h"

void VXRTIntersection::ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) {
    switch (VXSides::TurnOf(cellentry, cellexit)) {
        case VXSides::Turn::Straight:
        case VXSides::Turn::Left:
            ActivateArrow(PlainArrow(cellentry, cellexit));
            return;
        case VXSides::Turn::Right:
            // The left exit wins when both are open; with neither, ActivateArrow is not called at
            // all.
            if (IsExit(VXSides::LeftOf(cellentry)))
                ActivateArrow(ArrowOn.get());
            else if (IsExit(VXSides::StraightOf(cellentry)))
                ActivateArrow(ArrowOff.get());
            return;
        default:
            return;
    }
}
