#pragma once
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"

class VXNPCTarget;
class VXNPCMovement;

// One pedestrian slot of a cell: where its pedestrian is put (in the cell's local space) and,
// once it is taken back, where it had got to; the node it heads for; and the pedestrian while
// the slot has one.
struct VXNPCTargetPos {
    VXNPCTargetPos() = default;
    VXNPCTargetPos(Vector3 pos, VXNPCTarget* target);

    Vector3 Pos;
    Ref<VXNPCTarget> Target;
    Ref<VXNPCMovement> NPC;
};
