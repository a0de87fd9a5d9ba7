// Route planning over the cell graph, the destination search, navigation and the random tour.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/QVObject.h"
#include "core/QVTools.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "world/TrafficWaypoint.h"
#include "world/VXAssetData.h"
#include "world/VXCell.h"
#include "world/VXCellData.h"
#include "world/VXCellKey.h"
#include "world/VXDestination.h"
#include "world/VXManager.h"
#include "world/VXSides.h"

namespace {

using PathData = VXManager::VXPathData;
using RouteData = VXManager::VXRouteData;

// The side sets the way logs name them: single sides by enumerator, several joined by ", " in
// flag order, no side (and stray bits) as the number.
std::string DirectionName(VXDirection d) {
    const int v = static_cast<int>(d);
    if (v <= 0 || (v & ~static_cast<int>(VXAny)) != 0) return std::to_string(v);
    std::string out;
    for (VXDirection s : VXSides::kOrder) {
        if (!(d & s)) continue;
        if (!out.empty()) out += ", ";
        out += VXSides::Name(s);
    }
    return out;
}

// The name without its "VX"; " ? " for no side.
std::string ShortDirectionName(VXDirection d) {
    // "VXNorth" becomes "North", and the "0" of no side is too short and becomes the question
    // mark. With several sides, just the first loses its prefix.
    const std::string name = DirectionName(d);
    return name.size() < 3 ? std::string(" ? ") : name.substr(2);
}

// Both coordinates in one number, for the visited set.
std::uint64_t PackPlace(int x, int y) {
    // Each coordinate goes through 32 bits unsigned first, or a negative y would spread its sign
    // over the half that holds x. The place (1, -1) packs to 0x00000001FFFFFFFF.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

// No side gives 0, so a step without an entry side leaves no mark in the visited set.
std::uint8_t SideBit(VXDirection d) { return static_cast<std::uint8_t>(static_cast<int>(d) & VXAny); }

// Counts moves along the grid: from (2, 3) to (5, 1) it is 3 + 2 = 5. The differences are taken in
// 64 bits so that far places cannot overflow, and the result is capped at INT_MAX.
int Manhattan(int ax, int ay, int bx, int by) {
    const long long d = std::llabs(static_cast<long long>(ax) - bx) + std::llabs(static_cast<long long>(ay) - by);
    return d > INT_MAX ? INT_MAX : static_cast<int>(d);
}

// Null for no side or for several at once. Callers pass the null on to IsExitAvailable, which
// answers false, so without a single entry side no exit can be reached.
const VXCell::WaypointArray* LanesOf(const VXCell& c, VXDirection side) {
    return VXSides::IsSingle(side) ? &c.TrafficEntries(side) : nullptr;
}

// Seeds of a start cell without a lane take its road sides in this order.
constexpr VXDirection kSeedOrder[4]{VXEast, VXNorth, VXSouth, VXWest};

}  // namespace

// --- Records -------------------------------------------------------------------------------

VXManager::VXRouteData::VXRouteData(int tx, int ty, VXDirection targetEntry)
    : key(VXCellKey::Make(tx, ty)), x(tx), y(ty), entry(targetEntry) {}

std::string VXManager::VXRouteData::getpathstring() const {
    std::string out;
    for (const auto& p : path) {
        if (!out.empty()) out += ", ";
        out += p ? p->ToString() : std::string("none");
    }
    return out;
}

std::string VXManager::VXRouteData::ToString() const {
    return "Target:" + getpathstring() + " [" + key + " IN (" + DirectionName(entry) + ") -> OUT (" +
           DirectionName(exit) + ")";
}

// GetRouteData builds the same text by hand for its lookup, so the two must change together. The
// exit is not part of it: a node of the tour is a place and the side it is entered by.
std::string VXManager::VXRouteData::RouteKey() const { return key + "_" + DirectionName(entry); }

VXManager::VXPathData::VXPathData(int x, int y, VXDirection entrySide, VXCellRecordRef record)
    : X(x), Y(y), key(VXCellKey::Make(x, y)), cd(std::move(record)), entry(entrySide) {}

VXManager::VXPathData::~VXPathData() {
    // A search tree's chains run as deep as the search went; release them iteratively.
    std::shared_ptr<VXPathData> p = std::move(prev);
    while (p && p.use_count() == 1) p = std::move(p->prev);
}

std::string VXManager::VXPathData::ToString() const {
    return key + "_" + ShortDirectionName(entry) + "->" + ShortDirectionName(exit);
}

// --- Lanes inside a cell ------------------------------------------------------------------

VXDirection VXManager::GetCellEntryFromWaypoint(TrafficWaypoint* wp, VXCell* c) {
    // Walks the lanes inward from each entry of the cell until one reaches the waypoint, and
    // returns the side of that entry. VXNone means that there is no cell or that no entry's lane
    // leads to it.
    if (!c) return VXNone;
    c->GetAllTrafficEntries(_roadData, _roadDataCache);
    _exitAvailableHelper.Clear();  // once: a waypoint walked for one lane is not walked again
    const Transform* parent = &c->Transf();
    for (const auto& rd : _roadData) {
        TrafficWaypoint* w = rd->waypoint.get();
        if (!w || !w->Destinations || w->Destinations->empty()) continue;
        if (FindCellWaypoint(w, wp, parent)) return rd->direction;
    }
    return VXNone;
}

// Follows single links in the loop and recurses only where a lane forks, so a long straight lane
// does not deepen the stack. The caller must clear _exitAvailableHelper first: it holds the
// waypoints already walked, which is also what ends a circular lane.
bool VXManager::FindCellWaypoint(TrafficWaypoint* w, TrafficWaypoint* wp, const Transform* parent) {
    for (;;) {
        if (!w) return false;
        if (w == wp) return true;
        if (!_exitAvailableHelper.Add(w)) return false;
        if (!QVTools::IsParentTransform(&w->Transf(), parent)) return false;
        if (!w->Destinations || w->Destinations->empty()) return false;
        if (w->Destinations->size() == 1) {
            w = (*w->Destinations)[0].get();
            continue;
        }
        for (const Ref<TrafficWaypoint>& d : *w->Destinations)
            if (FindCellWaypoint(d.get(), wp, parent)) return true;
        return false;
    }
}

// Matches the entry waypoints themselves, not those further along a lane, so true means that the
// waypoint is right at the cell's edge. GetCellEntryFromWaypoint answers for waypoints deeper
// inside.
bool VXManager::GetCellEntry(const VXCell* cell, const TrafficWaypoint* wp, VXDirection& side) {
    side = VXNone;
    // Empty lane slots read as none: without this a none waypoint would match them.
    if (!cell || !wp) return false;
    if (cell->IsExit(VXNorth) && cell->IsNorthEntry(wp))
        side = VXNorth;
    else if (cell->IsExit(VXSouth) && cell->IsSouthEntry(wp))
        side = VXSouth;
    else if (cell->IsExit(VXEast) && cell->IsEastEntry(wp))
        side = VXEast;
    else if (cell->IsExit(VXWest) && cell->IsWestEntry(wp))
        side = VXWest;
    return side != VXNone;
}

bool VXManager::IsExitAvailable(const RefList<TrafficWaypoint>* wps,
                                const RefList<TrafficWaypoint>& exits, const Transform* parent) {
    if (!wps) return false;
    for (const Ref<TrafficWaypoint>& a : *wps) {
        TrafficWaypoint* from = a.get();
        if (!from) continue;
        for (const Ref<TrafficWaypoint>& b : exits) {
            TrafficWaypoint* to = b.get();
            if (!to) continue;
            // Cleared for every pair, unlike in GetCellEntryFromWaypoint: waypoints marked on a
            // failed walk to one exit may still be the way to the next exit.
            _exitAvailableHelper.Clear();
            if (LeadsToExit(from, to, parent)) return true;
        }
    }
    return false;
}

// Walks depth first along the links and stays below the cell's transform. The set of walked
// waypoints must be empty on the outermost call, and it keeps circular lanes from recursing for
// ever.
bool VXManager::LeadsToExit(TrafficWaypoint* wp, TrafficWaypoint* exit, const Transform* parent) {
    if (wp == exit) return true;
    if (!_exitAvailableHelper.Add(wp)) return false;
    if (!wp->Destinations) return false;
    for (const Ref<TrafficWaypoint>& link : *wp->Destinations) {
        TrafficWaypoint* d = link.get();
        // Tested before the parent check, so an exit is found even if its waypoint does not hang
        // below the cell.
        if (d == exit) return true;
        // A link out of the cell ends the walk here: the links after it are not tried.
        if (!d || !QVTools::IsParentTransform(&d->Transf(), parent)) return false;
        if (LeadsToExit(d, exit, parent)) return true;
    }
    return false;
}

// --- Search steps -------------------------------------------------------------------------

void VXManager::ResetSearch() {
    // The open list and the visited set are members shared by all searches. Each search has to
    // start from here, and one started inside another would wipe out the outer one's state.
    _pathPool.clear();
    _pathVisited.clear();
}

// Searches read exits, lanes and destinations from the prefab's prototype, not from a live cell,
// so a route can cross cells that are not spawned. Null closes the cell to the search.
VXCell* VXManager::TemplateCell(int prefabid) const {
    auto it = _prefabs.find(prefabid);
    if (it == _prefabs.end() || !it->second || !it->second->Valid()) return nullptr;
    return it->second->Prototype().GetComponent<VXCell>();
}

VXCellRecordRef VXManager::CellRecord(const VXCell* c) const {
    if (!c) return nullptr;
    // The record the cell carries goes first; the lookup by key is for a cell that carries none.
    if (VXCellData* own = c->Record()) return _cells.HandleOf(own);
    return _cells.Handle(c->GetKey());
}

// The first destination in list order wins that has the type and can be reached from at least one
// side in the mask.
VXDestination* VXManager::FindDestination(const VXCell* c, VXDirection mask, VXDestinationType type) {
    if (!c) return nullptr;
    for (const Ref<VXDestination>& r : c->Destinations) {
        VXDestination* d = r.get();
        if (d && (d->AccessFrom() & mask) && d->Type == type) return d;
    }
    return nullptr;
}

// Marks the place together with the side it is entered by. The same place may therefore be queued
// again from another side, where other lanes may lead to other exits.
void VXManager::AddVisitedPath(const VXPathData& pd) { _pathVisited[PackPlace(pd.X, pd.Y)] |= SideBit(pd.entry); }

bool VXManager::IsPathVisited(int x, int y, VXDirection entry) const {
    auto it = _pathVisited.find(PackPlace(x, y));
    return it != _pathVisited.end() && (it->second & SideBit(entry)) != 0;
}

// The open list is kept sorted by distance, largest first, and the last element is taken. The
// search as designed appends new steps and re-sorts the whole list stably before each take;
// inserting each step after every step of the same or a larger distance keeps the very same
// order (equal distances stay in the order they were added), so the same step is taken: the
// smallest distance, and among equal ones the step added latest.
void VXManager::PushOpen(std::shared_ptr<VXPathData> pd) {
    const int d = pd->distance;
    // The comparison is turned round because the list falls from front to back: a new 3 in 5, 3,
    // 3, 1 goes in after the second 3, and the 1 is still taken first.
    auto at = std::upper_bound(_pathPool.begin(), _pathPool.end(), d,
                               [](int dist, const std::shared_ptr<VXPathData>& e) { return dist > e->distance; });
    _pathPool.insert(at, std::move(pd));
}

// The open list must not be empty; the search loops test that before each call.
std::shared_ptr<VXManager::VXPathData> VXManager::PopOpen() {
    std::shared_ptr<VXPathData> s = std::move(_pathPool.back());
    _pathPool.pop_back();
    return s;
}

std::shared_ptr<VXManager::VXPathData> VXManager::AddNewPathData(const std::shared_ptr<VXPathData>& parent, int x,
                                                                 int y, VXDirection entry, int distance) {
    VXCellData* record = _cells.Find(VXCellKey::Make(x, y));
    if (!record) return nullptr;  // a place without a record is closed
    auto pd = std::make_shared<VXPathData>(x, y, entry, _cells.HandleOf(record));
    pd->prev = parent;
    // A distance of 0 or more is stored as given, which FindDestinationRoute uses to count moves.
    // A negative one asks for the grid distance to the current target.
    if (distance >= 0)
        pd->distance = distance;
    else if (_routeTarget)
        pd->distance = Manhattan(_routeTarget->x, _routeTarget->y, x, y);
    // Marked when queued, not when taken, so that two neighbours cannot queue the same place and
    // side twice.
    AddVisitedPath(*pd);
    PushOpen(pd);
    return pd;
}

// Queues the neighbours that the lane under the waypoint can really reach and returns the side the
// cell was entered by. These first steps have no prev: the start cell is not in the chain, and
// WithStartStep adds it later. An entry side of VXNone leaves the list empty.
VXDirection VXManager::PreparePathPool(TrafficWaypoint* wp, VXCell* c) {
    if (!c) return VXNone;
    const VXDirection e = GetCellEntryFromWaypoint(wp, c);
    const VXCell::WaypointArray* entries = LanesOf(*c, e);
    const Transform* parent = &c->Transf();
    for (VXDirection s : VXSides::kOrder) {
        if (s == e || !c->IsExit(s)) continue;
        if (!IsExitAvailable(entries, c->TrafficExits(s), parent)) continue;
        int nx = 0, ny = 0;
        if (!VXCell::NeighborPlace(c->X(), c->Y(), s, nx, ny)) continue;
        AddNewPathData(nullptr, nx, ny, VXSides::Facing(s));
    }
    return e;
}

// Queues the neighbours that can be reached from a step, by the lanes of its cell's template. A
// step whose record is gone or whose template cannot be used adds nothing, so the search just goes
// on with other steps.
void VXManager::Expand(const std::shared_ptr<VXPathData>& parent, int distance) {
    const VXCellData* record = parent ? parent->cd.get() : nullptr;
    if (!record) return;
    VXCell* t = TemplateCell(record->prefabid);
    if (!t) return;
    const VXCell::WaypointArray* entries = LanesOf(*t, parent->entry);
    if (!entries) return;  // no entry side: no lane leads anywhere
    const Transform* parentTf = &t->Transf();
    for (VXDirection s : VXSides::kOrder) {
        // Never out by the side it came in by: no U-turns.
        if (s == parent->entry || !t->IsExit(s)) continue;
        int nx = 0, ny = 0;
        if (!VXCell::NeighborPlace(parent->X, parent->Y, s, nx, ny)) continue;
        const VXDirection o = VXSides::Facing(s);
        // The cheap tests first; every test is free of side effects, so the order is not seen.
        if (IsPathVisited(nx, ny, o)) continue;
        // A step into the goal's place by a side the goal does not accept is not made at all. That
        // is why FindPathToTarget can test the place alone.
        if (_routeTarget && nx == _routeTarget->x && ny == _routeTarget->y && !(o & _routeTarget->entry)) continue;
        if (!IsExitAvailable(entries, t->TrafficExits(s), parentTf)) continue;
        AddNewPathData(parent, nx, ny, o, distance);
    }
}

// Follows prev from the last step to the first and then turns the list round. A step's exit is the
// side facing the entry of the step after it; the last step has none. Without copy the exits are
// written into the search's own steps, which is fine only if no other path shares them.
std::vector<std::shared_ptr<VXManager::VXPathData>> VXManager::BuildPath(const std::shared_ptr<VXPathData>& last,
                                                                          bool copy) {
    std::vector<std::shared_ptr<VXPathData>> path;
    for (std::shared_ptr<VXPathData> p = last; p; p = p->prev) {
        std::shared_ptr<VXPathData> step = copy ? std::make_shared<VXPathData>(*p) : p;
        step->exit = path.empty() ? VXNone : VXSides::Facing(path.back()->entry);
        // The copy still points at the original's prev, so the later step is linked to this copy
        // to keep the new chain apart from the search tree.
        if (copy && !path.empty()) path.back()->prev = step;
        path.push_back(std::move(step));
    }
    if (copy && !path.empty()) path.back()->prev = nullptr;
    std::reverse(path.begin(), path.end());
    return path;
}

// Puts the start cell in front, since the search begins one move outside it: 4 found steps give a
// path of 5. The found steps are moved out, so the caller's list must not be used afterwards.
std::vector<std::shared_ptr<VXManager::VXPathData>> VXManager::WithStartStep(
    const VXCell& c, VXDirection entry, std::vector<std::shared_ptr<VXPathData>>&& found) const {
    std::vector<std::shared_ptr<VXPathData>> path;
    path.reserve(found.size() + 1);
    auto start = std::make_shared<VXPathData>(c.X(), c.Y(), entry, CellRecord(&c));
    if (!found.empty()) start->exit = VXSides::Facing(found.front()->entry);
    path.push_back(std::move(start));
    path.insert(path.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return path;
}

// Takes the step nearest to the goal first, whatever moves it took to get there, so the path
// returned need not be the shortest. An empty result means that there is no target or that the
// open list ran out.
std::optional<std::vector<std::shared_ptr<VXManager::VXPathData>>> VXManager::FindPathToTarget() {
    if (!_routeTarget) return std::nullopt;
    while (!_pathPool.empty()) {
        std::shared_ptr<VXPathData> s = PopOpen();
        // Only the place is tested here; the goal's sides were tested when the step was made.
        if (s->X == _routeTarget->x && s->Y == _routeTarget->y) return BuildPath(s, false);
        Expand(s);
    }
    return std::nullopt;
}

// --- Route searches -----------------------------------------------------------------------

std::shared_ptr<VXManager::VXRouteData> VXManager::FindRouteToCell(int tx, int ty, VXDirection targetentry,
                                                                   TrafficWaypoint* source, VXDestinationType desttype,
                                                                   bool activate) {
    // Null comes back for a waypoint outside a cell, for the start cell as goal and for a goal
    // without a record. A goal that cannot be reached still gives a route, but with an empty path,
    // so callers have to look at both.
    VXCell* c = source ? source->GetComponentInParent<VXCell>() : nullptr;
    if (!c) {
        Log::Warning("VXManager: FindRouteToCell from a waypoint outside any cell");
        if (activate) _routeTarget = nullptr;
        return nullptr;
    }
    VXCellRecordRef record = _cells.Handle(VXCellKey::Make(tx, ty));
    if ((tx == c->X() && ty == c->Y()) || !record) {
        if (activate) _routeTarget = nullptr;
        return nullptr;
    }

    // The search steps read their goal from _routeTarget, so it is swapped for the time of the
    // search. Without activate the former target is put back and _route is left alone.
    std::shared_ptr<VXRouteData> saved = _routeTarget;
    auto r = std::make_shared<VXRouteData>(tx, ty, targetentry);
    r->celldata = record;
    r->type = desttype;
    _routeTarget = r;
    ResetSearch();
    const VXDirection e = PreparePathPool(source, c);
    if (auto found = FindPathToTarget()) r->path = WithStartStep(*c, e, std::move(*found));
    if (activate)
        _route = RouteList{r};
    else
        _routeTarget = std::move(saved);
    return r;
}

std::shared_ptr<VXManager::VXRouteData> VXManager::FindRouteToTarget(int tx, int ty, VXDirection targetentry,
                                                                     VXDestinationType desttype, VXCell* c) {
    VXCellRecordRef record = _cells.Handle(VXCellKey::Make(tx, ty));
    // Unlike a search without activate in FindRouteToCell, a refusal here drops the current
    // target.
    if (!c || (tx == c->X() && ty == c->Y()) || !record) {
        _routeTarget = nullptr;
        return nullptr;
    }
    auto r = std::make_shared<VXRouteData>(tx, ty, targetentry);
    r->celldata = record;
    r->type = desttype;
    _routeTarget = r;
    ResetSearch();
    // No lane: every road side may be left, without lane tests.
    for (VXDirection s : kSeedOrder) {
        if (!c->IsExit(s)) continue;
        int nx = 0, ny = 0;
        if (VXCell::NeighborPlace(c->X(), c->Y(), s, nx, ny)) AddNewPathData(nullptr, nx, ny, VXSides::Facing(s));
    }
    // The start step has no entry side, because without a waypoint it is not known which lane is
    // taken.
    if (auto found = FindPathToTarget()) r->path = WithStartStep(*c, VXNone, std::move(*found));
    _route = RouteList{r};
    return r;
}

// Returns the open list itself, filled with one step per neighbour that can be reached. It stays
// as it is only until the next search, so a caller that needs the steps for longer must copy them.
// A null cell gives an empty list.
std::vector<std::shared_ptr<VXManager::VXPathData>>& VXManager::GetAdjacentCells(VXCell* c, TrafficWaypoint* w) {
    std::shared_ptr<VXRouteData> saved = _routeTarget;
    ResetSearch();
    if (c) {
        // The cell itself as the goal: every seed is one move from it.
        _routeTarget = std::make_shared<VXRouteData>(c->X(), c->Y(), GetCellEntryFromWaypoint(w, c));
        PreparePathPool(w, c);
    }
    _routeTarget = std::move(saved);
    return _pathPool;
}

// --- Destination search -------------------------------------------------------------------

VXManager::RouteList VXManager::FindDestinationRoute(VXCell* srccell, TrafficWaypoint* wp, VXDestinationType desttype,
                                                     int count, const QVTools::IsCallbackArg& customCheck) {
    // Collects routes to destinations of one type, nearest first in moves. A count of 0 or less
    // sets no limit and searches all that can be reached. Whatever target was active before the
    // call is gone after it.
    RouteList results;
    ResetSearch();
    if (!srccell) {
        _routeTarget = nullptr;
        return results;
    }
    if (wp) {
        // The start cell itself, not marked visited: it may be entered again from another side.
        auto start = std::make_shared<VXPathData>(srccell->X(), srccell->Y(), GetCellEntryFromWaypoint(wp, srccell),
                                                  CellRecord(srccell));
        PushOpen(std::move(start));
    } else {
        // Without a waypoint the start cell is not queued, so the paths found begin in the
        // neighbouring cell. These steps are already one move out, hence the distance 1.
        for (VXDirection s : kSeedOrder) {
            if (!srccell->IsExit(s)) continue;
            int nx = 0, ny = 0;
            if (VXCell::NeighborPlace(srccell->X(), srccell->Y(), s, nx, ny))
                AddNewPathData(nullptr, nx, ny, VXSides::Facing(s), 1);
        }
    }
    // A goal no place matches, so expansion never skips a side for the goal's sake.
    _routeTarget = std::make_shared<VXRouteData>(1000000, 1000000, VXNone);

    // Distances are moves from the start: the open list takes the cells ring by ring, and
    // within a ring the step added latest first.
    while (!_pathPool.empty()) {
        std::shared_ptr<VXPathData> s = PopOpen();
        VXCellData* cd = s->cd.get();
        // Compared by record, so arriving in the same cell by another side does not list its
        // destinations a second time.
        if (std::any_of(results.begin(), results.end(), [cd](const auto& r) { return r->celldata == cd; }))
            continue;  // a cell that gave a result is not passed through
        if (cd && cd->destinations && cd->destassets) {
            const VXCell* t = TemplateCell(cd->prefabid);
            const std::vector<int>& slots = *cd->destassets;
            // Slot k of the record and destination k of the template belong together. One cell can
            // give several results, one for each slot that fits.
            for (std::size_t k = 0; t && k < slots.size(); ++k) {
                if (slots[k] < 0) continue;
                if (k >= t->Destinations.size()) break;
                const VXDestination* d = t->Destinations[k].get();
                if (!d || !(d->AccessFrom() & s->entry) || d->Type != desttype) continue;
                if (customCheck) {
                    const int idx = slots[k];
                    // The check gets the record of the prop in this slot, or an empty object if no
                    // prop in the cell has that idx.
                    auto a = std::find_if(cd->assets.begin(), cd->assets.end(),
                                          [idx](const VXAssetData& ad) { return ad.idx == idx; });
                    const QVObject arg =
                        a == cd->assets.end() ? QVObject() : QVObject(static_cast<const VXAssetData*>(&*a));
                    if (!customCheck(arg)) continue;
                }
                // The side was tested above, so the route itself accepts arrival by any side.
                auto r = std::make_shared<VXRouteData>(s->X, s->Y, VXAny);
                r->type = desttype;
                r->celldata = s->cd;
                // Results may share their first steps: each gets its own copies with its own exits.
                r->path = BuildPath(s, true);
                results.push_back(std::move(r));
                if (count > 0 && static_cast<int>(results.size()) == count) {
                    _routeTarget = nullptr;
                    return results;
                }
            }
        }
        // One more than this step's distance, which makes the number a count of moves: a step in
        // ring 2 queues its neighbours as ring 3.
        Expand(s, s->distance + 1);
    }
    _routeTarget = nullptr;
    return results;
}

// --- Navigation ---------------------------------------------------------------------------

void VXManager::SetRoute(std::shared_ptr<VXRouteData> route) {
    if (!route) {
        ClearRoute();
        return;
    }
    _route = RouteList{std::move(route)};
    _routeIdx = 0;
    // A single route becomes the target at once. The overload for a list leaves that to a later
    // SetRouteTarget.
    SetRouteTarget(0);
}

// Only replaces the list and the index. _routeTarget stays what it was until SetRouteTarget is
// called.
void VXManager::SetRoute(RouteList routes) {
    _route = std::move(routes);
    _routeIdx = 0;
}

// With 3 routes the indexes 0 to 2 are accepted. A refused index leaves the present target and
// index as they are; only a negative one is logged.
bool VXManager::SetRouteTarget(int idx) {
    if (idx < 0) {
        Log::Warning("VXManager: route index " + std::to_string(idx) + " refused");
        return false;
    }
    if (!_route || _route->empty() || idx >= static_cast<int>(_route->size())) return false;
    _routeIdx = idx;
    _routeTarget = (*_route)[static_cast<std::size_t>(idx)];
    return true;
}

void VXManager::ClearRoute() {
    if (_route) _route->clear();
    _routeTarget = nullptr;
    _routeIdx = 0;
}

void VXManager::HideDirectionArrows() {
    for (std::size_t i = 0; i < _visibleCells.size(); ++i)
        if (VXCell* c = _visibleCells[i].get()) c->HideDirectionArrow();
}

// Run when the player reaches a waypoint of a cell. It reports the cell, handles arrival at the
// target, and otherwise finds the player's step on the planned path or plans again from here. The
// handlers may change or end the route in between, so the target is read afresh after them.
void VXManager::UpdatePlayerCell(VXCell* c, TrafficWaypoint* wp) {
    if (!c || !wp) return;
    if (OnCellChanged) OnCellChanged(QVObject::List({Ref<VXCell>(c), Ref<TrafficWaypoint>(wp)}));
    if (!_route || _route->empty() || !_routeTarget) return;
    ResetSearch();

    // A local owner, because the handlers below may drop the route while its data is still in use.
    std::shared_ptr<VXRouteData> target = _routeTarget;
    VXDirection arrivedBy = VXNone;
    // Being in the target's cell is not enough: the waypoint must be an entry of the cell, on a
    // side the target accepts.
    if (c->X() == target->x && c->Y() == target->y && GetCellEntry(c, wp, arrivedBy) && (arrivedBy & target->entry)) {
        if (OnPathUpdated) {
            // The last step of the path, so 4 for a path of 5, or -1 if the path is empty.
            target->pathidx = static_cast<int>(target->path.size()) - 1;
            OnPathUpdated(QVObject(target));
        }
        if (!OnTargetReached) {
            _routeTarget = nullptr;  // nobody takes the arrival further
            return;
        }
        if (VXDestination* d = FindDestination(c, target->entry, target->type)) {
            const int n = _route ? static_cast<int>(_route->size()) : 0;
            OnTargetReached(QVObject::List({Ref<VXDestination>(d), target, _routeIdx, n}));
        }
    }

    // A handler may have moved on to another target or ended the route.
    target = _routeTarget;
    if (!target) return;
    const std::string key = c->GetKey();
    // Already in the target's cell, so there is no way left to show.
    if (key == target->key) return;

    Log::Info("VXManager: Path From: " + key + ", To: " + target->key);
    HideDirectionArrows();
    const VXDirection e = GetCellEntryFromWaypoint(wp, c);
    int i = -1;
    for (std::size_t j = 0; j < target->path.size(); ++j) {
        const PathData* p = target->path[j].get();
        // Place and side must both match, because a path may cross the same cell twice, entering
        // by different sides.
        if (p && p->key == key && p->entry == e) {
            i = static_cast<int>(j);
            break;
        }
    }
    if (i < 0) {
        // Off the planned path: plan again from here.
        ResetSearch();
        PreparePathPool(wp, c);
        target->pathidx = 0;
        target->path.clear();
        // If no way is found the path stays empty: no arrow is shown, but OnPathUpdated still
        // fires with the empty path.
        if (auto found = FindPathToTarget()) target->path = WithStartStep(*c, e, std::move(*found));
        i = 0;
    }
    if (!target->path.empty()) {
        target->pathidx = i;
        c->ShowDirectionArrow(e, target->path[static_cast<std::size_t>(i)]->exit);
        UpdateNextPathCell(i + 1, nullptr);
    }
    if (OnPathUpdated) OnPathUpdated(QVObject(target));
}

// With a null cell it looks through the visible cells for those on the path from pathIdx on; with
// a cell given, it deals with that one only. The step at pathIdx gets its arrow, and the walk goes
// on to the end so that the target's cell is announced as soon as it is visible.
void VXManager::UpdateNextPathCell(int pathIdx, VXCell* c) {
    std::shared_ptr<VXRouteData> target = _routeTarget;
    if (!target) return;
    for (int j = std::max(pathIdx, 0); j < static_cast<int>(target->path.size()); ++j) {
        const std::shared_ptr<VXPathData> p = target->path[static_cast<std::size_t>(j)];
        const VXCellData* record = p ? p->cd.get() : nullptr;
        if (!record) continue;  // the records were cleared under the route
        VXCell* live = record->cell.get();
        VXCell* cell = c;
        if (!cell && live) {
            // A record may still point to a cell that is no longer shown, so only cells in the
            // visible list count.
            const bool isLive = std::any_of(_visibleCells.begin(), _visibleCells.end(),
                                            [live](const Ref<VXCell>& v) { return v.get() == live; });
            cell = isLive ? live : nullptr;
        }
        if (!cell || cell != live) continue;
        // The last step has no exit and gets no arrow.
        if (j == pathIdx && p->exit != VXNone) {
            cell->HideDirectionArrow();
            cell->ShowDirectionArrow(p->entry, p->exit);
        }
        if (OnNextTarget && p->key == target->key && cell->GetKey() == target->key) {
            if (VXDestination* d = FindDestination(cell, target->entry, target->type)) {
                const int n = _route ? static_cast<int>(_route->size()) : 0;
                OnNextTarget(QVObject::List({Ref<VXDestination>(d), target, _routeIdx, n}));
            }
        }
    }
}

// --- Random tour --------------------------------------------------------------------------

std::shared_ptr<VXManager::VXRouteData> VXManager::GetRouteData(int x, int y, VXDirection ent) {
    // Hands back the known node with its visit count, or a new one that is not stored yet.
    // GetNextRouteCell stores only the node it picks, so neighbours that were merely looked at
    // leave no trace.
    auto it = _routeVisited.find(VXCellKey::Make(x, y) + "_" + DirectionName(ent));
    if (it != _routeVisited.end()) return it->second;
    return std::make_shared<VXRouteData>(x, y, ent);
}

// Picks at random among the least visited neighbours that the lanes can reach, which spreads the
// tour over the map. The cell may be a template, so places are reckoned from rd and not from the
// cell.
std::shared_ptr<VXManager::VXRouteData> VXManager::GetNextRouteCell(const std::shared_ptr<VXRouteData>& rd, VXCell* c) {
    if (!rd || !c) return nullptr;
    const VXCell::WaypointArray* entries = LanesOf(*c, rd->entry);
    const Transform* parent = &c->Transf();
    std::vector<std::shared_ptr<VXRouteData>> candidates;
    candidates.reserve(4);
    for (VXDirection s : VXSides::kOrder) {
        if (!c->IsExit(s) || s == rd->entry) continue;
        if (!IsExitAvailable(entries, c->TrafficExits(s), parent)) continue;
        int nx = 0, ny = 0;
        if (!VXCell::NeighborPlace(rd->x, rd->y, s, nx, ny)) continue;
        if (!_cells.Has(VXCellKey::Make(nx, ny))) continue;  // closed: no record beyond
        candidates.push_back(GetRouteData(nx, ny, VXSides::Facing(s)));
    }
    if (candidates.empty()) return nullptr;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a->visitcount < b->visitcount; });
    // Counts how many share the lowest visit count: 2, 0, 0, 1 sorts to 0, 0, 1, 2, n becomes 2,
    // and one of the first two is drawn.
    int n = 1;
    while (n < static_cast<int>(candidates.size()) &&
           candidates[static_cast<std::size_t>(n)]->visitcount == candidates.front()->visitcount)
        ++n;
    std::shared_ptr<VXRouteData> pick = candidates[static_cast<std::size_t>(Random::Range(0, n))];
    // Written into the node that is left, where BuildRoute reads it to complete its latest target.
    rd->exit = VXSides::Facing(pick->entry);
    ++pick->visitcount;
    // Does nothing if the node is stored already; it then came from this very map.
    _routeVisited.try_emplace(pick->RouteKey(), pick);
    pick->celldata = _cells.Handle(pick->key);
    return pick;
}

// Follows the lanes depth first to the first waypoint listed as an exit. The result points into
// _roadData, so it must be used before that list is filled again.
VXRoadData* VXManager::FindCellExit(TrafficWaypoint* wp, VXCell* cell) {
    if (!cell) return nullptr;
    cell->GetAllTrafficExits(_roadData, _roadDataCache);
    _exitAvailableHelper.Clear();
    return WalkToListedExit(wp);
}

VXRoadData* VXManager::WalkToListedExit(TrafficWaypoint* wp) {
    if (!wp) return nullptr;
    for (const auto& rd : _roadData)
        if (rd->waypoint.get() == wp) return rd.get();
    // Comes after the exit test and stops circular lanes from being walked for ever.
    if (!_exitAvailableHelper.Add(wp)) return nullptr;
    if (wp->Destinations)
        for (const Ref<TrafficWaypoint>& d : *wp->Destinations)
            if (VXRoadData* found = WalkToListedExit(d.get())) return found;
    return nullptr;
}

// Lays out a random tour from the spawn waypoint with up to destinationCount targets, at least
// minDestDistance moves apart. The former route is replaced even if the tour comes out short or
// empty, and no target is active until SetRouteTarget picks one.
void VXManager::BuildRoute(int destinationCount, VXDestinationType type, int minDestDistance) {
    _routeTarget = nullptr;
    _routeIdx = 0;
    RouteList targets;
    _routeVisited.clear();

    // Every way out of BuildRoute goes through here, so the visit counts do not outlive the tour
    // and _route gets what was found so far.
    auto finish = [&] {
        _routeVisited.clear();
        std::string text;
        for (const auto& t : targets) {
            if (!text.empty()) text += ",\n";
            text += t->ToString();
        }
        _route = std::move(targets);
        Log::Info("VXManager: " + text);
    };

    if (minDestDistance < 0) {
        // A negative countdown would never reach 0: no cell would ever be tested.
        Log::Warning("VXManager: BuildRoute with a negative distance " + std::to_string(minDestDistance));
        return finish();
    }
    const std::optional<VXCellKey::XY> at = VXCellKey::Parse(SpawnCell);
    VXCellData* spawnRecord = at ? _cells.Find(SpawnCell) : nullptr;
    VXCell* spawnCell = spawnRecord ? spawnRecord->cell.get() : nullptr;
    TrafficWaypoint* spawnLane = _spawnWaypoint.get();
    const VXRoadData* out = spawnCell && spawnLane ? FindCellExit(spawnLane, spawnCell) : nullptr;
    int nx = 0, ny = 0;
    VXCellRecordRef firstRecord;
    if (out && VXCell::NeighborPlace(at->x, at->y, out->direction, nx, ny))
        firstRecord = _cells.Handle(VXCellKey::Make(nx, ny));
    if (!firstRecord) {
        Log::Warning("VXManager: BuildRoute finds no way out of the spawn cell " + SpawnCell);
        return finish();
    }

    // The exit data has to be read before GetCellEntryFromWaypoint below, which fills _roadData
    // again.
    auto node = std::make_shared<VXRouteData>(nx, ny, VXSides::Facing(out->direction));
    node->celldata = firstRecord;
    node->visitcount = 1;
    _routeVisited.try_emplace(node->RouteKey(), node);

    std::vector<std::shared_ptr<VXPathData>> steps;
    auto spawnStep = std::make_shared<VXPathData>(at->x, at->y, GetCellEntryFromWaypoint(spawnLane, spawnCell),
                                                  _cells.HandleOf(spawnRecord));
    spawnStep->exit = VXSides::Facing(node->entry);
    steps.push_back(std::move(spawnStep));
    steps.push_back(std::make_shared<VXPathData>(node->x, node->y, node->entry, node->celldata));

    // The move out of the spawn cell is already made and counts: a distance of 3 starts at 2, so
    // the first cell tested is 3 moves from the spawn. A distance of 0 tests each cell on the way.
    int countdown = minDestDistance > 0 ? minDestDistance - 1 : minDestDistance;
    // Too few reachable destinations would make the walk go on for ever: it may move as often as
    // it takes to spread over every (place, side) node many times, beside the spacing asked for.
    const long long maxMoves =
        32LL * static_cast<long long>(_cells.size() + 1) + static_cast<long long>(destinationCount) * minDestDistance;
    long long moves = 0;
    std::shared_ptr<VXRouteData> lastTarget;  // its exit is the side the walk leaves it by

    while (destinationCount > 0) {
        const VXCellData* record = node->celldata.get();
        VXCell* t = record ? TemplateCell(record->prefabid) : nullptr;
        // If no destination fits, the countdown stays at 0 and the next cell is tested as well, so
        // the spacing is a minimum.
        if (countdown == 0 && t && record->destinations && record->destassets) {
            const std::vector<int>& slots = *record->destassets;
            for (std::size_t k = 0; k < slots.size() && k < t->Destinations.size(); ++k) {
                const VXDestination* d = t->Destinations[k].get();
                if (slots[k] < 0 || !d || !(d->AccessFrom() & node->entry) || d->Type != type) continue;
                // The target is a copy: a node the walk enters again must not replace its steps.
                auto target = std::make_shared<VXRouteData>(*node);
                target->path = std::move(steps);
                target->type = type;
                targets.push_back(target);
                lastTarget = target;
                steps.clear();
                // The next path starts in the cell where the last one ended, so neighbouring paths
                // share that cell as their last and first step.
                steps.push_back(std::make_shared<VXPathData>(node->x, node->y, node->entry, node->celldata));
                countdown = minDestDistance;
                --destinationCount;
                // At most one target for each visit to a cell, even if several slots fit.
                break;
            }
            if (destinationCount == 0) break;
        }
        // With 99 records, 5 destinations left at the start and a distance of 4, the limit is 32 *
        // 100 + 20 = 3220 moves.
        if (++moves > maxMoves) {
            Log::Warning("VXManager: BuildRoute stops after " + std::to_string(maxMoves) + " moves with " +
                         std::to_string(targets.size()) + " destinations");
            break;
        }
        // A cell without a usable template passes null here and ends the tour as a dead end.
        std::shared_ptr<VXRouteData> next = GetNextRouteCell(node, t);
        if (!next) {
            Log::Warning("VXManager: BuildRoute ends at a dead end in " + node->key);
            break;
        }
        if (lastTarget) {
            // The target was copied before the walk chose its way out, so its exit is filled in
            // one move later.
            lastTarget->exit = node->exit;
            lastTarget = nullptr;
        }
        // The side facing the next cell's entry, as in BuildPath; the last step of a path gets no
        // exit here, because its list has been handed over by then.
        steps.back()->exit = VXSides::Facing(next->entry);
        steps.push_back(std::make_shared<VXPathData>(next->x, next->y, next->entry, next->celldata));
        if (countdown > 0) --countdown;
        node = std::move(next);
    }
    finish();
}
