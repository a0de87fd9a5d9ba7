/*
 * Forwards the body's visibility and trigger events to NPC, and drops them while that reference
 * reads none.
 */
#include "world/NPCHelper.h"

#include "world/VXNPCMovement.h"

void NPCHelper::OnBecameVisible() {
    if (VXNPCMovement* npc = NPC.get()) npc->SetVisible(true);
}

void NPCHelper::OnBecameInvisible() {
    if (VXNPCMovement* npc = NPC.get()) npc->SetVisible(false);
}

void NPCHelper::OnTriggerEnter(Collider& other) {
    if (VXNPCMovement* npc = NPC.get()) npc->Hit(other);
}
