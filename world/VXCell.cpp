/*
 * Runs a live road cell from Initialize, which gives it a grid place and a record, to Reset, which
 * unlinks it and empties it again. In between, Update works from the player's distance: it asks
 * the manager for one missing neighbour at a time, hands a far cell back, and on half-second
 * timers lends pedestrians to slots and shows or hides props. Neighbours, exit lanes and entry
 * lanes are arrays that share the index given by VXSides::Index. SetNeighbor changes a slot
 * together with its lanes, while Remove clears the slot alone. Route arrows are made on demand,
 * kept per turn and shown one at a time.
 */
#include "world/VXCell.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "core/QVTools.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "world/TrafficWaypoint.h"
#include "world/VXAsset.h"
#include "world/VXDestination.h"
#include "world/VXManager.h"
#include "world/VXNPCMovement.h"
#include "world/VXNPCTarget.h"
#include "world/VXPlayer.h"
#include "world/VXSides.h"

namespace {

// Returned by reference when a side has no index, so it has to outlive the call; a local list
// would leave the caller with a dangling reference.
const VXCell::WaypointArray kNoLanes;

// The offset to a neighbour's transform, in world terms.
Vector3 NeighborOffset(VXDirection side) {
    switch (side) {
        case VXNorth:
            return {VXCell::kSize, 0, 0};
        case VXSouth:
            return {-VXCell::kSize, 0, 0};
        case VXWest:
            return {0, 0, VXCell::kSize};
        case VXEast:
            return {0, 0, -VXCell::kSize};
        default:
            return {0, 0, 0};
    }
}

}  // namespace

VXCell::VXCell() {
    for (WaypointArray& a : _exitLanes) a.resize(4);
    for (WaypointArray& a : _entryLanes) a.resize(4);
}

// --- Lane arrays and neighbours -----------------------------------------------------------

const VXCell::WaypointArray& VXCell::TrafficExits(VXDirection side) const {
    const int i = VXSides::Index(side);
    return i < 0 ? kNoLanes : _exitLanes[static_cast<std::size_t>(i)];
}

const VXCell::WaypointArray& VXCell::TrafficEntries(VXDirection side) const {
    const int i = VXSides::Index(side);
    return i < 0 ? kNoLanes : _entryLanes[static_cast<std::size_t>(i)];
}

void VXCell::SetTrafficExits(VXDirection side, WaypointArray lanes) {
    const int i = VXSides::Index(side);
    if (i >= 0) _exitLanes[static_cast<std::size_t>(i)] = std::move(lanes);
}

void VXCell::SetTrafficEntries(VXDirection side, WaypointArray lanes) {
    const int i = VXSides::Index(side);
    if (i >= 0) _entryLanes[static_cast<std::size_t>(i)] = std::move(lanes);
}

VXCell* VXCell::Neighbor(VXDirection side) const {
    const int i = VXSides::Index(side);
    return i < 0 ? nullptr : _neighbors[static_cast<std::size_t>(i)].get();
}

// Joins one direction only: traffic leaving this cell. The way back needs a second call on the
// neighbour with the facing side, as SpawnNeighbours makes. The neighbour's entry lanes must be in
// place before the call, because they are read here once.
void VXCell::SetNeighbor(VXDirection side, VXCell* n) {
    const int i = VXSides::Index(side);
    if (i < 0) return;
    _neighbors[static_cast<std::size_t>(i)] = n;
    WaypointArray& exits = _exitLanes[static_cast<std::size_t>(i)];
    if (!n) {
        for (Ref<TrafficWaypoint>& e : exits)
            if (e) e->Destinations.reset();  // the lane end is open
        return;
    }
    const WaypointArray& entries = n->TrafficEntries(VXSides::Facing(side));
    for (std::size_t k = 0; k < exits.size(); ++k) {
        if (!exits[k]) continue;
        // Facing sides carry the same lane count; should a neighbour have fewer, the extra
        // lanes lead nowhere rather than into a lane that is not theirs.
        Ref<TrafficWaypoint> into = k < entries.size() ? entries[k] : Ref<TrafficWaypoint>();
        exits[k]->Destinations = TrafficWaypoint::Array{into};
    }
}

// Compares addresses only, so the cell passed in is never read.
void VXCell::Remove(const VXCell* cell) {
    for (Ref<VXCell>& n : _neighbors)
        if (n.get() == cell) n = nullptr;
}

bool VXCell::Contains(const WaypointArray& lanes, const TrafficWaypoint* w) {
    for (const Ref<TrafficWaypoint>& l : lanes)
        if (l.get() == w) return true;
    return false;
}

// --- Places and keys ----------------------------------------------------------------------

Transform& VXCell::Transf() {
    if (!_transf) _transf = &transform();
    return *_transf;
}

VXManager* VXCell::Manager() {
    if (!_manager) _manager = VXManager::Instance();
    return _manager.get();
}

Vector3 VXCell::GridPosition(int x, int y, int ox, int oy, int altitude) {
    // Differences in double: far places must not overflow an int on the way.
    const double wx = (static_cast<double>(y) - oy) * kSize;
    // Grid x feeds world z and grid y feeds world x. With the origin at (1, 2), the cell (3, 5)
    // gets wx = (5 - 2) * 108 = 324 and wz = (3 - 1) * 108 = 216.
    const double wz = (static_cast<double>(x) - ox) * kSize;
    return {static_cast<float>(wx), static_cast<float>(altitude), static_cast<float>(wz)};
}

bool VXCell::NeighborPlace(int x, int y, VXDirection side, int& nx, int& ny) {
    nx = x;
    ny = y;
    switch (side) {
        case VXNorth:
            // The limit is tested before the step, since adding 1 to INT_MAX would be signed
            // overflow. On this path nx and ny still hold the cell's own place, so callers must
            // look at the result first.
            if (y == INT_MAX) return false;
            ny = y + 1;
            return true;
        case VXSouth:
            if (y == INT_MIN) return false;
            ny = y - 1;
            return true;
        case VXWest:
            if (x == INT_MAX) return false;
            nx = x + 1;
            return true;
        case VXEast:
            if (x == INT_MIN) return false;
            nx = x - 1;
            return true;
        default:
            return false;
    }
}

void VXCell::Initialize(int x, int y, int ox, int oy, int altitude, std::uint32_t seed, VXCellRecordRef record) {
    _vxcd = std::move(record);
    _x = x;
    _y = y;
    _randomseed = seed;
    _altitude = altitude;
    Transf().SetPosition(GridPosition(x, y, ox, oy, altitude));
    // Puts the first culling pass half a second off. It also makes the time positive, which Update
    // requires before it culls at all.
    _spwnassetTime = Time::time + kCheckInterval;
}

// Only the transform moves; the grid place and altitude stay, so the key and the neighbour links
// remain valid when the world is shifted.
void VXCell::ResetOrigin(int ox, int oy) { Transf().SetPosition(GridPosition(_x, _y, ox, oy, _altitude)); }

std::string VXCell::GetKey() const { return std::to_string(_x) + "_" + std::to_string(_y); }

int VXCell::SpawnId(int x, int y) {
    // In 64 bits: for places beyond the key range the packing wraps instead of overflowing.
    const long long ax = std::llabs(static_cast<long long>(x));
    const long long ay = std::llabs(static_cast<long long>(y));
    // For (-3, 2) this gives 0 + 2 + 2 * 4 + 3 * 1024 = 3082. Ids are distinct only while |y| is
    // below 256: from there |y| * 4 reaches the bits of |x|, and (0, 256) gives 1024 just as (1,
    // 0) does.
    const long long id = (y < 0 ? 1 : 0) + (x < 0 ? 2 : 0) + ay * 4 + ax * 1024;
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long long>(id)));
}

// --- Lane listings ------------------------------------------------------------------------

VXRoadDataList& VXCell::ListLanes(const std::array<WaypointArray, 4>& lanes, VXRoadDataList& res,
                                  VXRoadDataList& cache) const {
    // Records move from res to cache and are then taken from the back of cache, so a repeated
    // listing of the same size allocates no new ones. The two lists must be different objects,
    // because res is emptied right after the move.
    for (auto& r : res) cache.push_back(std::move(r));
    res.clear();
    for (std::size_t s = 0; s < VXSides::kOrder.size(); ++s) {
        const VXDirection side = VXSides::kOrder[s];
        if (!(_exits & side)) continue;
        for (const Ref<TrafficWaypoint>& w : lanes[s]) {
            if (!w) continue;
            std::unique_ptr<VXRoadData> r;
            if (!cache.empty()) {
                r = std::move(cache.back());
                cache.pop_back();
            }
            // Reached with an empty cache, and also when the cache handed out an empty pointer.
            if (!r) r = std::make_unique<VXRoadData>();
            r->direction = side;
            r->waypoint = w;
            res.push_back(std::move(r));
        }
    }
    return res;
}

VXRoadDataList& VXCell::GetAllTrafficEntries(VXRoadDataList& res, VXRoadDataList& cache) const {
    return ListLanes(_entryLanes, res, cache);
}

VXRoadDataList& VXCell::GetAllTrafficExits(VXRoadDataList& res, VXRoadDataList& cache) const {
    return ListLanes(_exitLanes, res, cache);
}

// --- Neighbour requests -------------------------------------------------------------------

bool VXCell::SpawnNeighbours(const Vector3& plrpos) {
    const Vector3 own = Transf().position();
    VXDirection best = VXNone;
    float bestDistance = 0;
    int missing = 0;
    for (VXDirection side : VXSides::kOrder) {
        if (!IsExit(side) || Neighbor(side)) continue;
        ++missing;
        const Vector3 c = own + NeighborOffset(side);
        const float d = QVTools::cDistanceSq(plrpos.x, plrpos.z, c.x, c.z);
        if (best == VXNone || d < bestDistance) {  // ties keep the earlier side
            best = side;
            bestDistance = d;
        }
    }
    // The side asked for now counts as coming; the cell stays loading while another is missing.
    _isLoading = missing >= 2;
    // Nothing missing counts as success, which lets Update carry on with its other steps.
    if (best == VXNone) return true;

    VXManager* manager = Manager();
    int nx = 0, ny = 0;
    if (!manager || !NeighborPlace(_x, _y, best, nx, ny)) return false;
    const VXDirection facing = VXSides::Facing(best);
    // The new cell's altitude is this one's plus AltitudeOffset. The request also carries this
    // side's exit lane count and the side that will face back here, the two things the join below
    // depends on.
    VXCell* n = manager->GetCell(nx, ny, _altitude + AltitudeOffset, QVTools::GetArrayLength(TrafficExits(best)),
                                 facing, nullptr);
    if (!n) return false;
    // The first call leads this cell's exits into the new cell's entries, the second leads the new
    // cell's exits back into this one. With only one of them, traffic would flow one way and the
    // other cell would still count the side as missing.
    SetNeighbor(best, n);
    n->SetNeighbor(facing, this);
    return true;
}

// --- Props ---------------------------------------------------------------------------------

void VXCell::AddAsset(VXAsset* prop) {
    if (!prop) return;
    _assets.emplace_back(prop);
    // It waits, hidden, for the next culling pass.
    if (prop->DrawDistance != VXDrawDistance::Always) prop->sceneObject().SetActive(false);
}

// When two props share a number, the one added first is returned.
VXAsset* VXCell::GetAsset(int idx) const {
    for (const Ref<VXAsset>& a : _assets)
        if (a && a->Idx() == idx) return a.get();
    return nullptr;
}

// --- Idle state -----------------------------------------------------------------------------

void VXCell::Reset() {
    // The neighbours must be told before the slots are emptied below, because Neighbor reads those
    // same slots. Each neighbour's lanes towards this cell are opened by the call.
    for (VXDirection side : VXSides::kOrder)
        if (VXCell* n = Neighbor(side)) n->SetNeighbor(VXSides::Facing(side), nullptr);
    for (Ref<VXCell>& n : _neighbors) n = nullptr;
    _vxcd = nullptr;
    _x = _y = 0;
    _altitude = 0;
    _assets.clear();
    // West, East, North, South: a joined lane keeps its one-element array with the element
    // emptied; anything else loses its array.
    for (VXDirection side : {VXWest, VXEast, VXNorth, VXSouth}) {
        for (Ref<TrafficWaypoint>& e : _exitLanes[static_cast<std::size_t>(VXSides::Index(side))]) {
            if (!e) continue;
            if (e->Destinations && e->Destinations->size() == 1)
                (*e->Destinations)[0] = nullptr;
            else
                e->Destinations.reset();
        }
    }
    for (Ref<VXDestination>& d : Destinations)
        if (d) d->Asset = nullptr;
    // The call is virtual, so a derived cell can put away its own arrow here. The arrow objects
    // stay in _directionArrows for the next use of the cell.
    HideDirectionArrow();
    _isLoading = true;
    _enableDestinations = false;
    _npcSuspended = false;
}

// --- Pedestrians -----------------------------------------------------------------------------

void VXCell::SuspendNPCs() {
    // The flag makes repeated calls harmless and also stops the slot pass in Update, so no
    // pedestrian is lent or taken back until ResumeNPCs.
    if (_npcSuspended) return;
    _npcSuspended = true;
    for (VXNPCTargetPos& slot : _npcs)
        if (slot.NPC) slot.NPC->Suspend();
}

void VXCell::ResumeNPCs() {
    if (!_npcSuspended) return;
    _npcSuspended = false;
    for (VXNPCTargetPos& slot : _npcs)
        if (slot.NPC) slot.NPC->Resume();
}

void VXCell::UpdateNPCSlots(const Vector3& p) {
    VXManager* manager = Manager();
    if (!manager) return;
    Transform& cellTf = Transf();
    for (VXNPCTargetPos& slot : _npcs) {
        // Slot positions are local to the cell, so they stay right when ResetOrigin moves it. The
        // distance is taken to the slot's stored place, not to where its pedestrian has walked
        // since.
        const Vector3 w = cellTf.TransformPoint(slot.Pos);
        const float q = (p - w).sqrMagnitude();
        if (VXNPCMovement* npc = slot.NPC.get()) {
            if (q > kNPCFarSq) {
                // The slot keeps where its pedestrian had got to and where it was heading.
                // Less the lift a placement gives, so that a pedestrian that never walked
                // is not put a little higher at each refill.
                slot.Pos = npc->Transf().localPosition() - Vector3(0, kNPCLift, 0);
                // One taken back before it set off has taken no node yet: the slot keeps its own.
                if (NPCMovementTarget* last = npc->LastTarget()) slot.Target = dynamic_cast<VXNPCTarget*>(last);
                // Position and target are copied above, while the pedestrian still belongs to this
                // slot; after this call it is the manager's again.
                manager->ReleaseNPC(npc);
                slot.NPC = nullptr;
            }
        } else if (q > kNPCNearSq && q < kNPCFarSq) {
            // When the manager has none to give, the slot stays empty and is tried again at the
            // next pass.
            if (VXNPCMovement* got = manager->GetNPC()) {
                // The parent comes first, because the local position set next is meant relative to
                // the cell.
                got->Transf().SetParent(&cellTf, false);
                got->Transf().SetLocalPosition({slot.Pos.x, slot.Pos.y + kNPCLift, slot.Pos.z});
                got->SetTarget(slot.Target.get());
                slot.NPC = got;
            }
        }
    }
}

void VXCell::CullAssets(const Vector3& p) {
    for (const Ref<VXAsset>& a : _assets) {
        VXAsset* prop = a.get();
        if (!prop || prop->DrawDistance == VXDrawDistance::Always) continue;
        const float q = (p - prop->Transf().position()).sqrMagnitude();
        // Always has been skipped above, so whatever is not Near uses the medium limit. The
        // distance includes height, unlike the ground distance in Update.
        const float limit = prop->DrawDistance == VXDrawDistance::Near ? VXManager::NearDrawDistanceSq
                                                                       : VXManager::MediumDrawDistanceSq;
        prop->Show(q < limit);
    }
}

// --- Frame step --------------------------------------------------------------------------------

void VXCell::Awake() { _transf = &transform(); }

void VXCell::Update() {
    VXPlayer* player = VXPlayer::Instance();
    if (!player) return;
    const Vector3 p = player->Transf().position();
    const Vector3 o = Origin().position();
    // Squared ground distance, compared with squared limits to avoid a root. A player 60 units off
    // along x and 50 along z gives 3600 + 2500 = 6100, below 6400, so neighbours are asked for.
    const float d = (o.x - p.x) * (o.x - p.x) + (o.z - p.z) * (o.z - p.z);
    const float now = Time::time;

    if (d < kSpawnDistanceSq && _nextCellSpawn < now) {
        // Set before the request, so a failing request also waits half a second instead of being
        // repeated every frame.
        _nextCellSpawn = now + kCheckInterval;
        if (!SpawnNeighbours(p)) return;  // asked again at the next check
    }
    // The limit fits the spawn distance: a neighbour's centre lies 108 units away and is asked for
    // within 80, so with the plain Origin it starts less than 188 units from the player and is not
    // released at once.
    if (d > kReleaseDistanceSq) {
        for (VXDirection side : VXSides::kOrder)
            if (VXCell* n = Neighbor(side)) n->Remove(this);
        // The neighbours drop their references first, so none still points at this cell once it is
        // handed back. The return matters too: the steps below must not run on a released cell.
        if (VXManager* manager = Manager()) manager->ReleaseCell(this);
        return;
    }
    if (!_npcs.empty() && !_npcSuspended && _nextNPCCheck < now) {
        _nextNPCCheck = now + kCheckInterval;
        UpdateNPCSlots(p);
    }
    // Zero means Initialize has not run yet, and such a cell culls nothing.
    if (_spwnassetTime > 0 && _spwnassetTime < now) {
        _spwnassetTime = now + kCheckInterval;
        // The pass shows or hides every prop: none may still be waiting to be placed.
        if (VXManager* manager = Manager(); manager && manager->HasPendingAssets(this)) manager->FinishCellAssets(this);
        CullAssets(p);
    }
}

// --- Route arrows --------------------------------------------------------------------------------

Transform& VXCell::Origin() { return Transf(); }

void VXCell::HideDirectionArrow() {
    if (SceneObject* arrow = _activeDirectionArrow.get()) arrow->SetActive(false);
    _activeDirectionArrow = nullptr;
}

// A null arrow changes nothing, so a turn without an arrow leaves the earlier one on show. Hiding
// comes before showing, so passing the arrow already on show leaves it visible.
void VXCell::ActivateArrow(SceneObject* arrow) {
    if (!arrow) return;
    if (SceneObject* shown = _activeDirectionArrow.get()) shown->SetActive(false);
    arrow->SetActive(true);
    _activeDirectionArrow = arrow;
}

SceneObject* VXCell::PlainArrow(VXDirection cellentry, VXDirection cellexit) {
    // With fewer than three road sides there is no choice of way to point out.
    if (cellentry == VXNone || cellexit == VXNone || VXSides::Count(_exits) < 3) return nullptr;
    int prefab = -1;
    switch (VXSides::TurnOf(cellentry, cellexit)) {
        case VXSides::Turn::Left:
            prefab = 0;
            break;
        case VXSides::Turn::Right:
            prefab = 1;
            break;
        case VXSides::Turn::Straight:
            prefab = 2;
            break;
        default:
            return nullptr;
    }
    // The entry side fills the tens and the exit side the units, which keeps the keys apart as
    // long as a side's value is below ten.
    const int key = cellentry * 10 + cellexit;
    auto found = _directionArrows.find(key);
    // A stored entry whose object is gone counts as missing, and the arrow is made again.
    if (found != _directionArrows.end() && found->second) return found->second.get();

    VXManager* manager = Manager();
    // All three templates must be present even though one is used. Nothing is stored on failure,
    // so a later call tries again.
    if (!manager || manager->DirectionPrefabs.size() < 3) return nullptr;
    const Template* source = manager->DirectionPrefabs[static_cast<std::size_t>(prefab)];
    if (!source || !source->Valid()) return nullptr;
    // The turn has picked the template; the heading depends on the entry side alone. Entering from
    // North gives 270 for left, right and straight.
    float yaw = 0;
    switch (cellentry) {
        case VXNorth:
            yaw = 270;
            break;
        case VXSouth:
            yaw = 90;
            break;
        case VXWest:
            yaw = 180;
            break;
        default:
            yaw = 0;
            break;
    }
    SceneObject* arrow = Instantiate(*source, Vector3::zero, Quaternion::identity, nullptr);
    arrow->transform().SetParent(&Transf());
    arrow->transform().SetLocalEulerAngles({0, yaw, 0});
    arrow->transform().SetLocalPosition({0, kArrowHeight, 0});
    _directionArrows[key] = arrow;
    return arrow;
}

void VXCell::ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) {
    ActivateArrow(PlainArrow(cellentry, cellexit));
}
