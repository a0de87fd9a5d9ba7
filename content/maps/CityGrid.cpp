/*
 * Turns a city layout into a road graph in a fixed order of passes that share the place and edge
 * vectors. Neighbouring places are joined by edges that start out present but unlocked, meaning
 * undecided. The locking passes then settle what the layout, the service cells, the fire sites and
 * the lane changes demand, and a locked edge never changes its answer again. Random choice comes
 * last: first which streets meet wide roads, then which undecided streets disappear. Each place
 * finally gets the template whose lanes match its four sides. The first contradiction is logged
 * and ends the build.
 */
#include "content/maps/CityGrid.h"

#include <algorithm>
#include <deque>

#include "content/cells/CityCells.h"
#include "content/maps/CityRandom.h"
#include "platform/engine/Log.h"
#include "world/VXCellKey.h"
#include "world/VXSides.h"

namespace {

// Grid offset of the neighbour across a side. West is the direction of growing x here, so from
// (4,7) West leads to (5,7) and East to (3,7).
std::pair<int, int> Step(VXDirection side) {
    switch (side) {
        case VXNorth:
            return {0, 1};
        case VXSouth:
            return {0, -1};
        case VXWest:
            return {1, 0};
        default:
            return {-1, 0};
    }
}

// Position of a side in Cell::edges and in the lanes arrays. It has to agree with the order North,
// South, West, East, which MakeEdges and ChooseTemplates use as plain indices 0 to 3.
std::size_t Slot(VXDirection side) { return static_cast<std::size_t>(VXSides::Index(side)); }

// Returns false so that a caller can log and give up in one return statement.
bool Fail(const std::string& what) {
    Log::Error("CityGrid: " + what);
    return false;
}

// The perpendicular sides of an axis given by one of its sides.
std::array<VXDirection, 2> Across(VXDirection along) {
    return along == VXNorth || along == VXSouth ? std::array{VXWest, VXEast} : std::array{VXNorth, VXSouth};
}

}  // namespace

int CityGrid::Find(int x, int y) const {
    auto it = _index.find({x, y});
    return it == _index.end() ? -1 : it->second;
}

std::string CityGrid::Key(int cell) const { return VXCellKey::Make(CellOf(cell).x, CellOf(cell).y); }

int CityGrid::EdgeAt(int cell, VXDirection side) const { return CellOf(cell).edges[Slot(side)]; }

// Expects cell to be one end of the edge; for a place that is neither end it would return a.
int CityGrid::Other(int edge, int cell) const {
    const Edge& e = EdgeOf(edge);
    return e.a == cell ? e.b : e.a;
}

// One-lane service cells win over wide neighbours, so a capped place beside an avenue still gets a
// road of 1 lane. Otherwise one wide end is enough for 2 lanes.
int CityGrid::EdgeLanes(const Edge& e) const {
    const Cell& a = CellOf(e.a);
    const Cell& b = CellOf(e.b);
    if (a.capped || b.capped) return 1;
    return a.wide || b.wide ? 2 : 1;
}

// Picks the end that must absorb the change of lanes. Between a wide and a narrow place the road
// has 2 lanes, so the narrow one is returned. Between a capped and a wide place it has 1 lane, so
// the wide one is returned. Only the kinds of the two places count, not whether the edge is
// present.
int CityGrid::TransitionCell(const Edge& e) const {
    const Cell& a = CellOf(e.a);
    const Cell& b = CellOf(e.b);
    if (a.capped) return b.wide && !b.capped ? e.b : -1;
    if (b.capped) return a.wide ? e.a : -1;
    if (a.wide == b.wide) return -1;
    return a.wide ? e.b : e.a;
}

// An undecided edge counts as a road here, because edges start out present. RoadSides, CountRoads
// and StronglyConnected inherit this, so before OpenStreets they see the fullest network still
// possible.
int CityGrid::Lanes(int cell, VXDirection side) const {
    const int e = EdgeAt(cell, side);
    if (e < 0 || !EdgeOf(e).present) return 0;
    return EdgeLanes(EdgeOf(e));
}

VXDirection CityGrid::RoadSides(int cell) const {
    VXDirection mask = VXNone;
    for (VXDirection s : VXSides::kOrder)
        if (Lanes(cell, s) > 0) mask |= s;
    return mask;
}

int CityGrid::CountRoads(int cell) const { return VXSides::Count(RoadSides(cell)); }

// A place with a single road is a turning circle, so dropping a neighbouring street can make
// U-turns possible where they were not before.
bool CityGrid::Turns(int cell) const {
    const Cell& c = CellOf(cell);
    return (c.special && c.special->kind == CityLayout::Kind::Roundabout) || CountRoads(cell) == 1;
}

// Settles an edge once. Locking it again with the same answer succeeds and changes nothing, so
// passes may overlap; the opposite answer fails and names both places. A missing edge (-1) agrees
// with "no road" but not with "road", which lets a straight run along the border of the map.
bool CityGrid::Lock(int edge, bool present, const std::string& why) {
    if (edge < 0) return present ? Fail(why + ": there is no place to lead to") : true;
    Edge& e = EdgeOf(edge);
    if (e.locked && e.present != present)
        return Fail(why + ": the road between " + Key(e.a) + " and " + Key(e.b) + " is already " +
                    (e.present ? "required" : "ruled out"));
    e.locked = true;
    e.present = present;
    return true;
}

// Checks only the two sides across and the far side. The edge on the side along itself is left to
// the caller, which is about to decide it. Undecided edges do not stand in the way, since
// LockStraight can still settle them.
bool CityGrid::CanBeStraight(int cell, VXDirection along) const {
    for (VXDirection s : Across(along)) {
        const int e = EdgeAt(cell, s);
        if (e >= 0 && EdgeOf(e).locked && EdgeOf(e).present) return false;
    }
    const int far = EdgeAt(cell, VXSides::Facing(along));
    return far >= 0 && !(EdgeOf(far).locked && !EdgeOf(far).present);
}

// May fail after some of the four edges are already locked. Nothing is rolled back, so a failure
// has to end the build, or be ruled out beforehand with CanBeStraight as DecideJoins does.
bool CityGrid::LockStraight(int cell, VXDirection along, const std::string& why) {
    for (VXDirection s : Across(along))
        if (!Lock(EdgeAt(cell, s), false, why)) return false;
    return Lock(EdgeAt(cell, along), true, why) && Lock(EdgeAt(cell, VXSides::Facing(along)), true, why);
}

bool CityGrid::Build(const CityLayout& layout, const std::vector<Site>& sites) {
    // The layout is kept by address and not copied, and the cells hold pointers obtained from it,
    // so it has to outlive the use of this grid.
    _layout = &layout;
    _cells.clear();
    _edges.clear();
    _index.clear();
    if (!MakeCells()) return false;
    MakeEdges();
    // Lane changes are settled before the joins, so that DecideJoins sees every straight the fixed
    // roads demand, and once more afterwards for the roads the joins have fixed.
    if (!LockRoads() || !LockSpecials() || !LockSites(sites) || !LockTransitions() || !DecideJoins() ||
        !LockTransitions())
        return false;
    // Undecided streets still count as roads here, so a failure cannot be mended by OpenStreets,
    // which only takes roads away.
    if (!StronglyConnected()) return Fail("the roads the layout fixes do not join every road side to the spawn");
    OpenStreets();
    if (!ChooseTemplates()) return false;
    if (!StronglyConnected()) return Fail("the finished roads do not join every road side to the spawn");
    return true;
}

bool CityGrid::MakeCells() {
    // Appends one place and indexes it. Indices into _cells serve as the identity of a place
    // everywhere else, so nothing may be removed or reordered later.
    auto add = [this](int x, int y, int area) {
        if (_index.count({x, y})) return Fail("the place " + VXCellKey::Make(x, y) + " belongs to two areas or links");
        Cell c;
        c.x = x;
        c.y = y;
        c.area = area;
        c.district = &_layout->DistrictAt(x, y);
        c.special = _layout->SpecialAt(x, y);
        _index[{x, y}] = static_cast<int>(_cells.size());
        _cells.push_back(c);
        return true;
    };
    for (std::size_t a = 0; a < _layout->areas.size(); ++a) {
        const CityLayout::Area& area = _layout->areas[a];
        for (int y = area.y.min; y <= area.y.max; ++y)
            for (int x = area.x.min; x <= area.x.max; ++x) {
                if (!add(x, y, static_cast<int>(a))) return false;
                Cell& c = _cells.back();
                const bool ring = x == area.x.min || x == area.x.max || y == area.y.min || y == area.y.max;
                const bool avenue = std::count(area.avenuesX.begin(), area.avenuesX.end(), x) > 0 ||
                                    std::count(area.avenuesY.begin(), area.avenuesY.end(), y) > 0;
                // The outer ring is wide only when the area asks for two ring lanes; an avenue is
                // wide in any case. Places on links keep the default and stay narrow.
                c.wide = avenue || (ring && area.ringLanes == 2);
            }
    }
    for (const CityLayout::Link& l : _layout->links) {
        // Signs of the step from one end of the link to the other. A link from (3,5) to (3,2)
        // gives dx 0 and dy -1 and adds four places, both ends included.
        const int dx = l.x1 > l.x0 ? 1 : l.x1 < l.x0 ? -1 : 0, dy = l.y1 > l.y0 ? 1 : l.y1 < l.y0 ? -1 : 0;
        for (int x = l.x0, y = l.y0;; x += dx, y += dy) {
            if (!add(x, y, -1)) return false;
            if (x == l.x1 && y == l.y1) break;
        }
    }
    for (const CityLayout::Special& s : _layout->cells) {
        const int i = Find(s.x, s.y);
        if (i < 0)
            return Fail(std::string(CityLayout::KindName(s.kind)) + " at " + VXCellKey::Make(s.x, s.y) +
                        " lies outside the map");
        Cell& c = CellOf(i);
        // Runs after the areas are filled, so that a service cell on a ring or avenue loses the
        // width it was given there.
        if (s.OneLane()) {
            c.capped = true;
            c.wide = false;
        }
    }
    _spawn = Find(_layout->spawnX, _layout->spawnY);
    if (_spawn < 0)
        return Fail("the spawn " + VXCellKey::Make(_layout->spawnX, _layout->spawnY) + " lies outside the map");
    return true;
}

void CityGrid::MakeEdges() {
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        // Looking only North and West from each place creates one edge per pair of neighbours. The
        // neighbour stores the same index under its opposite side: South is slot 1, East is slot
        // 3.
        for (VXDirection side : {VXNorth, VXWest}) {
            const auto [dx, dy] = Step(side);
            const int n = Find(_cells[i].x + dx, _cells[i].y + dy);
            if (n < 0) continue;
            Edge e;
            e.a = static_cast<int>(i);
            e.b = n;
            e.side = side;
            const bool north = side == VXNorth;
            _cells[i].edges[north ? 0 : 2] = static_cast<int>(_edges.size());
            CellOf(n).edges[north ? 1 : 3] = static_cast<int>(_edges.size());
            // After this pass _edges no longer grows, so the later passes can hold references to
            // edges while they lock others.
            _edges.push_back(e);
        }
    }
}

bool CityGrid::LockRoads() {
    // Links: their cells and the places just beyond both ends form one straight road.
    std::vector<char> onLink(_cells.size(), 0);
    for (const CityLayout::Link& l : _layout->links) {
        // A link of a single place has equal ends and counts as running north.
        const VXDirection along = l.x0 == l.x1 ? (l.y1 >= l.y0 ? VXNorth : VXSouth) : (l.x1 > l.x0 ? VXWest : VXEast);
        const auto [dx, dy] = Step(along);
        // Begins one step before the link, so the road into its first place is locked too. A link
        // from (3,2) to (3,4) locks four roads, from (3,1) up to (3,5).
        int c = Find(l.x0 - dx, l.y0 - dy);
        if (c < 0) return Fail("link " + l.name + " starts at no place");
        for (int x = l.x0, y = l.y0;; x += dx, y += dy) {
            const int next = Find(x, y);
            onLink[static_cast<std::size_t>(next)] = 1;
            if (!Lock(EdgeAt(c, along), true, "link " + l.name)) return false;
            c = next;
            if (x == l.x1 && y == l.y1) break;
        }
        // The road out of the last place. With no place beyond it, Lock fails and names the link.
        if (!Lock(EdgeAt(c, along), true, "link " + l.name)) return false;
    }
    for (std::size_t i = 0; i < _edges.size(); ++i) {
        Edge& e = _edges[i];
        // The roads along the links were locked above and must be skipped, or the rule for link
        // places below would contradict them.
        if (e.locked) continue;
        const Cell& a = CellOf(e.a);
        const Cell& b = CellOf(e.b);
        // Links have no side roads, and two areas that touch are not joined except through a link.
        // Places with area -1 are all marked in onLink, so the area lookup below never sees that
        // index.
        if (onLink[static_cast<std::size_t>(e.a)] || onLink[static_cast<std::size_t>(e.b)] || a.area != b.area) {
            Lock(static_cast<int>(i), false, "");
            continue;
        }
        const CityLayout::Area& area = _layout->areas[static_cast<std::size_t>(a.area)];
        // A road to the north runs along a column, so it belongs to the ring at the smallest or
        // largest x and to an avenue listed in avenuesX. For a road to the west the same holds
        // with rows, y and avenuesY. What matches neither stays undecided.
        const bool vertical = e.side == VXNorth;  // a and b share x
        const bool ring =
            vertical ? (a.x == area.x.min || a.x == area.x.max) : (a.y == area.y.min || a.y == area.y.max);
        const auto& lines = vertical ? area.avenuesX : area.avenuesY;
        const bool avenue = std::count(lines.begin(), lines.end(), vertical ? a.x : a.y) > 0;
        if (ring || avenue) Lock(static_cast<int>(i), true, "");
    }
    return true;
}

bool CityGrid::LockSpecials() {
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        const CityLayout::Special* s = _cells[i].special;
        if (!s) continue;
        const std::string why = std::string(CityLayout::KindName(s->kind)) + " at " + Key(static_cast<int>(i));
        if (s->OneLane()) {
            if (!LockStraight(static_cast<int>(i), s->northSouth ? VXNorth : VXWest, why)) return false;
        } else {
            // The other specials need a road on all four sides. On the border of an area this
            // fails, unless a link already supplies the outer road.
            for (VXDirection side : VXSides::kOrder)
                if (!Lock(EdgeAt(static_cast<int>(i), side), true, why)) return false;
        }
    }
    return true;
}

bool CityGrid::LockSites(const std::vector<Site>& sites) {
    for (const Site& site : sites) {
        const std::string why = "fire site " + std::to_string(site.number) + " at " + VXCellKey::Make(site.x, site.y);
        const int c = Find(site.x, site.y);
        if (c < 0) return Fail(why + " lies outside the map");
        bool done = false;
        // A side that already has its road serves; otherwise the first side that can have one.
        for (int pass = 0; pass < 2 && !done; ++pass)
            for (VXDirection s : VXSides::kOrder) {
                const int e = EdgeAt(c, s);
                if (!(site.access & s) || e < 0) continue;
                const Edge& edge = EdgeOf(e);
                if (pass == 0 ? (edge.locked && edge.present) : !edge.locked) {
                    done = Lock(e, true, why);
                    break;
                }
            }
        if (!done) return Fail(why + " has no side from which it can be reached by road");
    }
    return true;
}

bool CityGrid::LockTransitions() {
    // A straight locked here fixes roads beyond it, which may ask for straights of their own.
    auto lockedCount = [this] {
        return std::count_if(_edges.begin(), _edges.end(), [](const Edge& e) { return e.locked; });
    };
    std::ptrdiff_t before = 0;
    // Repeats until a full round locks nothing new. Locks are never released and the edges are
    // finite, so this ends.
    do {
        before = lockedCount();
        for (std::size_t i = 0; i < _edges.size(); ++i) {
            const Edge& e = _edges[i];
            if (!e.locked || !e.present) continue;
            const int t = TransitionCell(e);
            if (t < 0) continue;
            // The side is stored as seen from a; from b the same road lies on the facing side.
            const VXDirection along = t == e.a ? e.side : VXSides::Facing(e.side);
            // A lane change has only a straight template, so the place can have no side roads. A
            // service cell right beside a corner of a wide ring therefore fails: the corner would
            // have to be straight, but its ring roads are already required.
            if (!LockStraight(t, along, "the lanes change at " + Key(t))) return false;
        }
    } while (lockedCount() != before);
    return true;
}

int CityGrid::PossibleRoads(int cell, int except) const {
    int n = 0;
    for (int e : CellOf(cell).edges) {
        if (e < 0 || e == except) continue;
        const Edge& edge = EdgeOf(e);
        if (edge.present || !edge.locked) ++n;
    }
    return n;
}

// Decides for each undecided road between places of different lanes whether it stays. A yes turns
// the transition place into a straight and a no rules the road out, so afterwards no undecided
// edge has a lane change.
bool CityGrid::DecideJoins() {
    CityRandom rng(_layout->seed ^ 0x4A6F696E73ull);
    // Places beside two wide roads (inside a corner) decide first: deciding later, their
    // neighbours' joins could already have cut all their streets.
    std::vector<int> order;
    for (std::size_t i = 0; i < _edges.size(); ++i)
        if (!_edges[i].locked && TransitionCell(_edges[i]) >= 0) order.push_back(static_cast<int>(i));
    auto wideNeighbours = [this](int cell) {
        int n = 0;
        for (int e : CellOf(cell).edges)
            if (e >= 0 && TransitionCell(EdgeOf(e)) == cell) ++n;
        return n;
    };
    // With a wide ring round an area starting at (0,0), the place (1,1) touches both (0,1) and
    // (1,0) and goes first. The partition is stable, so the edge order within both groups is kept
    // and a seed repeats its result.
    std::stable_partition(order.begin(), order.end(),
                          [&](int i) { return wideNeighbours(TransitionCell(EdgeOf(i))) >= 2; });
    for (int i : order) {
        const Edge& e = EdgeOf(i);
        // An earlier join may have settled this edge: once (1,1) is joined to (0,1), its road to
        // (1,0) is ruled out.
        if (e.locked) continue;
        const int t = TransitionCell(e);
        const VXDirection along = t == e.a ? e.side : VXSides::Facing(e.side);
        // Joining makes t a straight, which cuts its side streets off: each neighbour there
        // must keep some other road.
        bool possible = CanBeStraight(t, along);
        for (VXDirection s : Across(along)) {
            const int p = EdgeAt(t, s);
            if (possible && p >= 0) possible = PossibleRoads(Other(p, t), p) > 0;
        }
        // A place with no other possible road is joined whenever that can be done, without asking
        // the district's chance.
        const bool alone = PossibleRoads(t, i) == 0;
        const bool join = possible && (alone || rng.Chance(CellOf(t).district->joins));
        if (!Lock(i, join, "")) return false;
        if (join && !LockStraight(t, along, "a street meeting a wide road at " + Key(t))) return false;
    }
    // A place without roads has no road side, so StronglyConnected would not notice it. It has to
    // be caught here.
    for (std::size_t i = 0; i < _cells.size(); ++i)
        if (PossibleRoads(static_cast<int>(i)) == 0)
            return Fail("the place " + Key(static_cast<int>(i)) + " is left without a road");
    return true;
}

void CityGrid::OpenStreets() {
    CityRandom rng(_layout->seed ^ 0x53747265657473ull);
    std::vector<int> order;
    for (std::size_t i = 0; i < _edges.size(); ++i)
        if (!_edges[i].locked) order.push_back(static_cast<int>(i));
    // A shuffled order spreads the removals. Early streets are easier to drop, because each
    // removal leaves fewer that the connections can spare.
    rng.Shuffle(order);
    for (int i : order) {
        Edge& e = EdgeOf(i);
        // The district of a decides whether a removal is tried, even where the street crosses into
        // another district; the dead-end rule below is applied to each end by its own district.
        const CityLayout::District& d = *CellOf(e.a).district;
        if (!rng.Chance(d.openness)) continue;
        // Takes the street out on trial, so the counts and the walk see the network without it.
        // Where dead ends are not allowed, a place with 2 roads would drop to 1, below the least
        // of 2, and the street is put back.
        e.present = false;
        bool keep = true;
        for (int c : {e.a, e.b}) {
            const int least = CellOf(c).district->deadEnds ? 1 : 2;
            if (CountRoads(c) < least) keep = false;
        }
        // The cheap count comes first; the walk covers the whole grid for each candidate street,
        // which makes it the costly part of the build.
        if (!keep || !StronglyConnected()) e.present = true;
    }
}

bool CityGrid::ChooseTemplates() {
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        Cell& c = _cells[i];
        const int cell = static_cast<int>(i);
        std::array<int, 4> lanes{};
        for (VXDirection s : VXSides::kOrder) lanes[Slot(s)] = Lanes(cell, s);
        const VXDirection mask = RoadSides(cell);
        int lane = 0;
        bool even = true;
        for (int l : lanes)
            if (l > 0) {
                // Stays true while the sides with a road agree on their lanes. A narrow place
                // between two wide ones has 2 and 2 and is even; with 2 to the north and 1 to the
                // south it is not, and takes the 2to1 straight.
                even = even && (lane == 0 || l == lane);
                lane = std::max(lane, l);
            }
        int id = 0;
        using K = CityLayout::Kind;
        if (c.special && c.special->OneLane()) {
            const bool ns = c.special->northSouth;
            switch (c.special->kind) {
                case K::FireStation:
                    id = ns ? CityCells::FireStationNS : CityCells::FireStationWE;
                    break;
                case K::FuelStation:
                    id = ns ? CityCells::FuelStationNS : CityCells::FuelStationWE;
                    break;
                case K::CarWash:
                    id = ns ? CityCells::CarWashNS : CityCells::CarWashWE;
                    break;
                // Any further one-lane kind would also land on the toll gate, so a new kind needs
                // its own case.
                default:
                    id = ns ? CityCells::TollGateNS : CityCells::TollGateWE;
                    break;
            }
        } else if (!even && mask == (VXNorth | VXSouth)) {
            id = lanes[0] == 2 ? CityCells::StraightNS2to1 : CityCells::StraightNS1to2;
        } else if (!even && mask == (VXWest | VXEast)) {
            id = lanes[2] == 2 ? CityCells::StraightWE2to1 : CityCells::StraightWE1to2;
        } else if (even) {
            // Seeded by the place as well as the city, so the lights at one crossroads do not
            // depend on how many were decided before it.
            CityRandom rng(_layout->seed ^ 0x4C6967687473ull, c.x, c.y);
            switch (static_cast<int>(mask)) {
                case VXNorth | VXSouth:
                    id = CityCells::StraightNS;
                    break;
                case VXWest | VXEast:
                    id = CityCells::StraightWE;
                    break;
                case VXNorth | VXEast:
                    id = CityCells::CurveNE;
                    break;
                case VXNorth | VXWest:
                    id = CityCells::CurveNW;
                    break;
                case VXSouth | VXEast:
                    id = CityCells::CurveSE;
                    break;
                case VXSouth | VXWest:
                    id = CityCells::CurveSW;
                    break;
                case VXSouth | VXWest | VXEast:
                    id = CityCells::TeeNoNorth;
                    break;
                case VXNorth | VXWest | VXEast:
                    id = CityCells::TeeNoSouth;
                    break;
                case VXNorth | VXSouth | VXEast:
                    id = CityCells::TeeNoWest;
                    break;
                case VXNorth | VXSouth | VXWest:
                    id = CityCells::TeeNoEast;
                    break;
                case VXNorth:
                    id = CityCells::DeadEndNorth;
                    break;
                case VXSouth:
                    id = CityCells::DeadEndSouth;
                    break;
                case VXWest:
                    id = CityCells::DeadEndWest;
                    break;
                case VXEast:
                    id = CityCells::DeadEndEast;
                    break;
                // A roundabout takes precedence over lights. Crossroads with two lanes get lights
                // without a draw; the district's chance applies to the remaining one-lane ones.
                case VXAny:
                    if (c.special && c.special->kind == K::Roundabout)
                        id = CityCells::Roundabout;
                    else if ((c.special && c.special->kind == K::Lights) || lane == 2 || rng.Chance(c.district->lights))
                        id = CityCells::CrossroadsLights;
                    else
                        id = CityCells::Crossroads;
                    break;
                default:
                    break;
            }
            // The two-lane variants sit at a fixed offset from the one-lane ids. Service cells and
            // lane-change straights do not come through here.
            if (id != 0 && lane == 2) id += CityCells::TwoLane;
        }
        const CellPlan* plan = CityCells::FindPlan(id);
        // The final guard: whichever id was chosen, its plan must have the same lanes on all four
        // sides. A wrong id or an unsupported combination of lanes stops the build here.
        if (!plan || plan->lanes != lanes)
            return Fail("no road-cell template fits " + Key(cell) + " (lanes N " + std::to_string(lanes[0]) + ", S " +
                        std::to_string(lanes[1]) + ", W " + std::to_string(lanes[2]) + ", E " +
                        std::to_string(lanes[3]) + ")");
        c.templateId = id;
    }
    return true;
}

bool CityGrid::StronglyConnected() const {
    const std::size_t n = _cells.size() * 4;
    // A state is a place together with the side it was entered by, because without a U-turn that
    // side is closed as an exit. Place 3 entered from the West (slot 2) is state 14.
    auto state = [](int cell, VXDirection side) { return static_cast<std::size_t>(cell) * 4 + Slot(side); };
    std::vector<VXDirection> roads(_cells.size());
    std::vector<char> turns(_cells.size());
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        roads[i] = RoadSides(static_cast<int>(i));
        turns[i] = Turns(static_cast<int>(i));
    }
    // forward: from a cell entered by `e`, every other road side leads on (and back where it turns).
    auto walk = [&](bool forward) {
        std::vector<char> seen(n, 0);
        std::deque<std::pair<int, VXDirection>> open;
        // Both walks start with every road side of the spawn marked, so the question is whether a
        // state connects to the spawn cell at all, by whichever side.
        for (VXDirection s : VXSides::kOrder)
            if (roads[static_cast<std::size_t>(_spawn)] & s) {
                seen[state(_spawn, s)] = 1;
                open.emplace_back(_spawn, s);
            }
        while (!open.empty()) {
            const auto [c, e] = open.front();
            open.pop_front();
            const std::size_t ci = static_cast<std::size_t>(c);
            if (forward) {
                for (VXDirection s : VXSides::kOrder) {
                    if (!(roads[ci] & s) || (s == e && !turns[ci])) continue;
                    const int next = Other(EdgeAt(c, s), c);
                    // Leaving northwards means entering the next place by its South side.
                    const std::size_t st = state(next, VXSides::Facing(s));
                    if (!seen[st]) {
                        // Marked when queued, not when taken out, so each state is queued at most
                        // once.
                        seen[st] = 1;
                        open.emplace_back(next, VXSides::Facing(s));
                    }
                }
            } else {
                // Who arrives in c by e: the neighbour across e, leaving by the facing side.
                const int prev = Other(EdgeAt(c, e), c);
                const std::size_t pi = static_cast<std::size_t>(prev);
                const VXDirection out = VXSides::Facing(e);
                for (VXDirection s : VXSides::kOrder) {
                    // Walks the moves in reverse: prev, entered by s, could have left towards c.
                    // It needs a road at s, and s may equal the exit only where prev allows a
                    // U-turn.
                    if (!(roads[pi] & s) || (s == out && !turns[pi])) continue;
                    const std::size_t st = state(prev, s);
                    if (!seen[st]) {
                        seen[st] = 1;
                        open.emplace_back(prev, s);
                    }
                }
            }
        }
        return seen;
    };
    // One walk alone is not enough: a state may be reachable from the spawn yet lead into a loop
    // with no way back, or lead back but never be entered.
    const std::vector<char> ahead = walk(true), back = walk(false);
    for (std::size_t i = 0; i < _cells.size(); ++i)
        for (VXDirection s : VXSides::kOrder)
            if ((roads[i] & s) && (!ahead[state(static_cast<int>(i), s)] || !back[state(static_cast<int>(i), s)]))
                return false;
    return true;
}
