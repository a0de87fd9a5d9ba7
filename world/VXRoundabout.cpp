/*
 * Maps the turn to one of the four shared arrows, places that arrow at the cell's centre, rotates
 * it for the entry side and activates it. An unknown turn or an empty arrow slot returns early and
 * leaves the current display alone.
 */
#include "world/VXRoundabout.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "world/VXSides.h"

void VXRoundabout::ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) {
    int index = -1;
    switch (VXSides::TurnOf(cellentry, cellexit)) {
        case VXSides::Turn::Right:
            index = 0;
            break;
        case VXSides::Turn::Straight:
            index = 1;
            break;
        case VXSides::Turn::Left:
            index = 2;
            break;
        case VXSides::Turn::Back:
            index = 3;
            break;
        default:
            return;
    }
    SceneObject* arrow = Arrows[static_cast<std::size_t>(index)].get();
    if (!arrow) return;
    float yaw = 0;
    switch (cellentry) {
        case VXNorth:
            yaw = 180;
            break;
        case VXSouth:
            yaw = 0;
            break;
        case VXWest:
            yaw = 90;
            break;
        // Only East gets here, since TurnOf gave None for anything but a single side.
        default:
            yaw = 270;
            break;
    }
    // Parented first, because the local position and angles that follow are relative to the
    // parent.
    arrow->transform().SetParent(&Transf());
    arrow->transform().SetLocalPosition(Vector3::zero);
    arrow->transform().SetLocalEulerAngles({0, yaw, 0});
    ActivateArrow(arrow);
}
