#pragma once
#include "platform/engine/Ref.h"
#include "world/NPCMovementTarget.h"
#include "world/VXNPCData.h"

class Transform;

// A pedestrian node of a road cell, made from the cell record's pedestrian entries and pooled
// by the world manager. At a dead end it sends a world pedestrian back where it came from.
class VXNPCTarget : public NPCMovementTarget {
public:
    bool Used() const { return _used; }
    void SetUsed(bool used) { _used = used; }
    int Id() const { return _id; }
    void SetId(int id) { _id = id; }
    Transform& Transf();

    NPCMovementTarget* GetNextTarget(NPCMovement* npc) override;

    // The node as a pedestrian record entry (positions rounded). False when a next node is
    // empty or not a VXNPCTarget.
    bool GetNPCData(VXNPCData& out);

private:
    bool _used = false;
    int _id = 0;
    Ref<Transform> _transf;
};
