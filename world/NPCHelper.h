#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class VXNPCMovement;

// Sits on a pedestrian's rendered body: whether a camera sees the body switches the pedestrian's
// walking on and off, and the body's hit volume (a trigger on the same object) tells it when a
// vehicle runs into it.
class NPCHelper : public Behaviour {
public:
    Ref<VXNPCMovement> NPC;

    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnTriggerEnter(Collider& other) override;
};
