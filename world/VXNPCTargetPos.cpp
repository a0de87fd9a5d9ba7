/*
 * Builds a slot whose pedestrian reference starts out empty.
 */
#include "world/VXNPCTargetPos.h"

#include "world/VXNPCTarget.h"

VXNPCTargetPos::VXNPCTargetPos(Vector3 pos, VXNPCTarget* target) : Pos(pos), Target(target) {}
