#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class NPCMovement;
class Transform;

// A node of a pedestrian path network. A walker that arrives asks it for the next node; a node
// without next nodes is a final node.
class NPCMovementTarget : public Behaviour {
public:
    std::vector<Ref<NPCMovementTarget>> NextTargets;
    bool ChangeParent = false;  // on arrival the walker is re-attached under Parent
    Ref<Transform> Parent;
    float MinDistance = 0.5f;  // arrival radius
    bool SnapFinalTarget = false;

    // A uniformly random element of NextTargets (engine's seeded random), none when empty.
    virtual NPCMovementTarget* GetNextTarget(NPCMovement* npc);
    // The walker stops or starts heading here.
    virtual void Finish(NPCMovement* npc);
    virtual void Begin(NPCMovement* npc);
    virtual void Reset() {}

    const std::vector<Ref<NPCMovement>>& Walkers() const { return _npcs; }

private:
    std::vector<Ref<NPCMovement>> _npcs;
};
