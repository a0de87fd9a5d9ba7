/*
 * A walking node that records in each walker the node it came from, and writes itself and its
 * links into a record.
 */
#include "world/VXNPCTarget.h"

#include <cmath>

#include "platform/engine/Transform.h"
#include "world/VXNPCMovement.h"

Transform& VXNPCTarget::Transf() {
    if (!_transf) _transf = &transform();
    return *_transf;
}

NPCMovementTarget* VXNPCTarget::GetNextTarget(NPCMovement* npc) {
    NPCMovementTarget* next = NPCMovementTarget::GetNextTarget(npc);
    auto* walker = dynamic_cast<VXNPCMovement*>(npc);
    if (!walker) return next;
    if (!next) return walker->PrevTarget();  // a dead end: back to where it came from
    walker->SetPrevTarget(dynamic_cast<VXNPCTarget*>(walker->LastTarget()));
    return next;
}

bool VXNPCTarget::GetNPCData(VXNPCData& out) {
    out = VXNPCData(_id);
    const Vector3 p = Transf().localPosition();
    // Rounded rather than cut: 2.7 becomes 3, where the cast alone would give 2.
    out.posx = static_cast<int>(std::nearbyint(p.x));
    out.posy = static_cast<int>(std::nearbyint(p.y));
    out.posz = static_cast<int>(std::nearbyint(p.z));
    for (const Ref<NPCMovementTarget>& t : NextTargets) {
        auto* node = dynamic_cast<VXNPCTarget*>(t.get());
        // A link that is empty or of another type fails the whole record, and out is left partly
        // filled.
        if (!node) return false;
        out.targets.push_back(node->Id());
    }
    return true;
}
