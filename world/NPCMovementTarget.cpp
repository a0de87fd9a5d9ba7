/*
 * Picks a walker's next path node and keeps the list of walkers heading for this one, which Begin
 * extends and Finish shortens.
 */
#include "world/NPCMovementTarget.h"

#include <algorithm>

#include "platform/engine/Random.h"
#include "world/NPCMovement.h"

NPCMovementTarget* NPCMovementTarget::GetNextTarget(NPCMovement*) {
    if (NextTargets.empty()) return nullptr;
    const int i = Random::Range(0, static_cast<int>(NextTargets.size()));
    return NextTargets[static_cast<std::size_t>(i)].get();
}

void NPCMovementTarget::Begin(NPCMovement* npc) { _npcs.emplace_back(npc); }

// A walker that is not listed is ignored; one listed twice loses only its first entry.
void NPCMovementTarget::Finish(NPCMovement* npc) {
    auto it = std::find_if(_npcs.begin(), _npcs.end(), [npc](const Ref<NPCMovement>& r) { return r.get() == npc; });
    if (it != _npcs.end()) _npcs.erase(it);
}
