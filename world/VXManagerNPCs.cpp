/*
 * Pools pedestrians and their path nodes, and lays out a cell's node network from its record.
 * SpawnCellNPCs takes nodes from GetNPCTarget, links them by id and then draws random free nodes
 * as start slots; it makes no pedestrian itself, as slots are only listed in the cell for later.
 * GetNPC and GetNPCTarget reuse idle objects before they instantiate, and the two Release methods
 * put them back for the next cell.
 */
#include <algorithm>
#include <climits>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "world/VXCell.h"
#include "world/VXCellData.h"
#include "world/VXManager.h"
#include "world/VXNPCMovement.h"
#include "world/VXNPCTarget.h"

VXNPCTarget* VXManager::GetNPCTarget() {
    while (!_npcTargetCache.empty()) {
        VXNPCTarget* t = _npcTargetCache.back().get();
        _npcTargetCache.pop_back();
        if (t) return t;
    }
    if (!NPCWaypoint || !NPCWaypoint->Valid()) return nullptr;
    SceneObject* made = Instantiate(*NPCWaypoint);
    VXNPCTarget* t = made ? made->GetComponent<VXNPCTarget>() : nullptr;
    if (!t) {
        if (made) SceneObject::Destroy(made);
        return nullptr;
    }
    // The marker is for authoring; in the game nodes are invisible.
    if (Renderer* r = made->GetComponent<Renderer>()) r->SetEnabled(false);
    return t;
}

// Clears the used flag because SpawnCellNPCs draws its slots among unused nodes. Parent and links
// stay as they are until SpawnCellNPCs sets them anew.
void VXManager::ReleaseNPCTarget(VXNPCTarget* t) {
    if (!t) return;
    t->SetUsed(false);
    _npcTargetCache.emplace_back(t);
}

VXNPCMovement* VXManager::GetNPC() {
    VXNPCMovement* npc = nullptr;
    while (!npc && !_npcCache.empty()) {
        npc = _npcCache.back().get();
        _npcCache.pop_back();
    }
    if (npc) {
        npc->sceneObject().SetActive(true);
    } else if (NPCCap > 0 && !NPCPrefabs.empty()) {
        const Template* t = NPCPrefabs[static_cast<std::size_t>(Random::Range(0, static_cast<int>(NPCPrefabs.size())))];
        SceneObject* made = t && t->Valid() ? Instantiate(*t) : nullptr;
        npc = made ? made->GetComponent<VXNPCMovement>() : nullptr;
        if (!npc) {
            if (made) SceneObject::Destroy(made);
            return nullptr;
        }
        made->SetActive(true);
        // NPCCap is the number that may still be made. A release does not raise it, since a
        // released pedestrian comes back through the pool.
        --NPCCap;
        ++_npcStats.made;
    }
    if (!npc) return nullptr;
    ++_npcStats.taken;
    npc->SetDead(false);
    return npc;
}

void VXManager::ReleaseNPC(VXNPCMovement* t) {
    if (!t) return;
    t->SetPrevTarget(nullptr);
    // The cell has read where it was heading; nothing of its old place goes with it to the next
    // (no pending start, stuck or wave timer, no node to walk to or be put at).
    t->Forget();
    ++_npcStats.released;
    _npcCache.emplace_back(t);
    t->Transf().SetParent(nullptr);
    t->sceneObject().SetActive(false);
}

// Works in two passes, because a node may lead to one listed after it: the first makes the nodes
// and fills _npctmap, the second links them. On false, the nodes made so far stay listed in the
// cell.
bool VXManager::SpawnCellNPCs(VXCell* cell, const VXCellData& record) {
    if (record.maxnpcs == 0) return true;
    cell->SetPedestrians(true);
    cell->SetMaxPedestrians(record.maxnpcs);
    cell->SetMinPedestrians(record.minnpcs);
    // Node ids count within one cell only, so the map starts empty for each.
    _npctmap.clear();
    static const std::vector<VXNPCData> kNone;
    const std::vector<VXNPCData>& entries = record.npctargets ? *record.npctargets : kNone;

    for (const VXNPCData& d : entries) {
        VXNPCTarget* t = GetNPCTarget();
        if (!t) {
            Log::Error("VXManager: no pedestrian node template");
            return false;
        }
        t->SetId(d.id);
        t->Transf().SetParent(&cell->Transf(), false);
        t->Transf().SetLocalPosition(
            {static_cast<float>(d.posx), static_cast<float>(d.posy), static_cast<float>(d.posz)});
        // Listed at once, so that a node made before a failure still goes back with the cell.
        cell->NPCTargets().emplace_back(t);
        if (!_npctmap.emplace(d.id, t).second) {
            Log::Error("VXManager: pedestrian node " + std::to_string(d.id) + " twice in " + cell->GetKey());
            return false;
        }
    }
    for (const VXNPCData& d : entries) {
        VXNPCTarget* t = _npctmap[d.id].get();
        if (t->NextTargets.size() != d.targets.size()) t->NextTargets.assign(d.targets.size(), nullptr);
        for (std::size_t i = 0; i < d.targets.size(); ++i) {
            auto next = _npctmap.find(d.targets[i]);
            if (next == _npctmap.end()) {
                Log::Error("VXManager: pedestrian node " + std::to_string(d.id) + " leads to unknown node " +
                           std::to_string(d.targets[i]) + " in " + cell->GetKey());
                return false;
            }
            t->NextTargets[i] = next->second.get();
        }
        t->sceneObject().SetActive(false);
    }

    const int hi = cell->MaxPedestrians();
    const int lo = std::min(cell->MinPedestrians(), hi);
    // The upper bound of Range is exclusive, hence the 1 added: a minimum of 2 and a maximum of 5
    // draw from 2 to 5. At INT_MAX the addition would overflow and is left out.
    const int n = Random::Range(lo, hi == INT_MAX ? hi : hi + 1);
    std::vector<Ref<VXNPCTarget>>& nodes = cell->NPCTargets();
    // Must come before the draws, which index into the list and need at least one node.
    if (nodes.empty()) return true;
    for (int k = 0; k < n; ++k) {
        VXNPCTarget* free = nullptr;
        // Five random draws instead of a search for a free node: with 3 of 4 nodes used, all five
        // miss about 24 times in 100, and the cell then gets fewer slots than n.
        for (int draw = 0; draw < 5 && !free; ++draw) {
            VXNPCTarget* t = nodes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(nodes.size())))].get();
            if (t && !t->Used()) free = t;
        }
        if (!free) break;  // five used nodes in a row: the cell has what it gets
        free->SetUsed(true);
        Vector3 pos = free->Transf().localPosition();
        pos.y += 0.25f;
        cell->NPCTPs().emplace_back(pos, free);
        ++_npcStats.slots;
    }
    return true;
}
