/*
 * Turns an entry and exit side into one of the authored arrows and hands it, or none, to
 * ActivateArrow.
 */
#include "world/VXIntersection.h"

#include "platform/engine/SceneObject.h"

SceneObject* VXIntersection::Pick(VXDirection cellentry, VXDirection cellexit) const {
    // Points at the member reference itself; it stays null when no pair matches, as for VXNorth to
    // VXNorth or an entry of VXNone.
    const Ref<SceneObject>* arrow = nullptr;
    switch (cellentry) {
        case VXNorth:
            arrow = cellexit == VXSouth ? &N2S : cellexit == VXEast ? &N2E : cellexit == VXWest ? &N2W : nullptr;
            break;
        case VXSouth:
            arrow = cellexit == VXNorth ? &S2N : cellexit == VXWest ? &S2W : cellexit == VXEast ? &S2E : nullptr;
            break;
        case VXEast:
            arrow = cellexit == VXWest ? &E2W : cellexit == VXNorth ? &E2N : cellexit == VXSouth ? &E2S : nullptr;
            break;
        case VXWest:
            arrow = cellexit == VXEast ? &W2E : cellexit == VXNorth ? &W2N : cellexit == VXSouth ? &W2S : nullptr;
            break;
        default:
            break;
    }
    // None therefore has two sources: no matching pair, or a matching arrow that is unset.
    return arrow ? arrow->get() : nullptr;
}

void VXIntersection::ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) {
    ActivateArrow(Pick(cellentry, cellexit));
}
