/*
 * Checks route searches over small text-drawn road grids, and the lane walks that tell by which
 * side a waypoint enters a cell. The grid tests go in a fixed order: a manager is made, the grid
 * fills its records, changes to a record's template id follow, and only then is the start place
 * made live, because live cells are built from their record's template. Searches then start from a
 * lane of the live cell and their steps are compared as text such as "0,0:N>E". Loops over cases
 * reset the engine and make a new manager each time, so no target or visited mark carries over.
 * The axes run North with growing y and West with growing x.
 */
#include <deque>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "RouteTestSupport.h"

using namespace route_test;

namespace {

// A crossroads whose lane from the South only goes straight on.
const Template kNoTurnFromSouth =
    MakeRouteCell("NoTurnFromSouth", {200, VXNorth | VXSouth | VXEast, {VXAny, VXNorth, VXAny, VXAny}, false, {}});

class RouteFinderTest : public RouteTest {};

TEST_F(RouteFinderTest, TextForms) {
    // The entry goes in by the constructor and the exit is set afterwards; a step without an exit
    // is the last one of its path.
    auto step = [](int x, int y, VXDirection in, VXDirection out) {
        PathData p(x, y, in, nullptr);
        p.exit = out;
        return p.ToString();
    };
    EXPECT_EQ(step(3, -4, VXNorth, VXEast), "3_-4_North->East");
    // VXNone prints as a question mark with a blank on both sides, so this text ends in a blank.
    EXPECT_EQ(step(3, -4, VXWest, VXNone), "3_-4_West-> ? ");
    EXPECT_EQ(step(0, 0, VXNone, VXSouth), "0_0_ ? ->South");

    // A mask lists its sides in the order North, South, West, East, whatever order they were
    // combined in, while an empty mask prints as 0.
    RouteData r(3, -4, VXAny);
    EXPECT_EQ(r.key, "3_-4");
    EXPECT_EQ(r.ToString(), "Target: [3_-4 IN (VXNorth, VXSouth, VXWest, VXEast) -> OUT (0)");
    EXPECT_EQ(r.RouteKey(), "3_-4_VXNorth, VXSouth, VXWest, VXEast");
    auto a = std::make_shared<PathData>(0, 0, VXNone, nullptr);
    a->exit = VXWest;
    r.path = {a, std::make_shared<PathData>(3, -4, VXEast, nullptr)};
    // Both texts are built from the current entry, so narrowing it from VXAny to East also changes
    // the route key.
    r.entry = VXEast;
    r.exit = VXSouth;
    EXPECT_EQ(r.getpathstring(), "0_0_ ? ->West, 3_-4_East-> ? ");
    EXPECT_EQ(r.ToString(), "Target:0_0_ ? ->West, 3_-4_East-> ?  [3_-4 IN (VXEast) -> OUT (VXSouth)");
    EXPECT_EQ(r.RouteKey(), "3_-4_VXEast");
    // A default route has an empty place key and an empty mask, which leaves just the separator
    // and the 0.
    EXPECT_EQ(RouteData().RouteKey(), "_0");
}

// Going from (0, 0) to (1, 1) both axes differ, and y alone gives North. Only with equal y does x
// count, where a larger x is West: (1, 0) gives West and (-1, 0) gives East. Equal places give
// VXNone.
TEST_F(RouteFinderTest, SideArithmetic) {
    struct Case {
        int fx, fy, tx, ty;
        VXDirection want;
    };
    // The y axis is decided first.
    for (const Case& c : {Case{0, 0, 1, 1, VXNorth}, Case{0, 0, 1, 0, VXWest}, Case{0, 0, -1, -1, VXSouth},
                          Case{0, 0, -1, 0, VXEast}, Case{2, 2, 2, 2, VXNone}})
        EXPECT_EQ(VXManager::GetExitDirection(c.fx, c.fy, c.tx, c.ty), c.want) << c.tx << "," << c.ty;
    EXPECT_EQ(VXManager::GetOppositeDirection(VXNorth), VXSouth);
    EXPECT_EQ(VXManager::GetOppositeDirection(VXEast), VXWest);
    // A combined mask has no single opposite, so even North with South gives VXNone.
    EXPECT_EQ(VXManager::GetOppositeDirection(VXNorth | VXSouth), VXNone);
    EXPECT_EQ(VXManager::GetOppositeDirection(VXNone), VXNone);
}

// Hand-made lanes: every waypoint is a child of the cell unless put outside.
class LaneWalkTest : public RouteTest {
protected:
    // The manager must exist before the lane walks, which are called on m. The cell has roads West
    // and East only, sits at place (5, 5) and has no record behind it, so these tests depend on
    // nothing but its waypoints.
    void SetUp() override {
        RouteTest::SetUp();
        MakeRouteManager();
        SceneObject* root = SceneObject::Create("LaneCell");
        cell = root->AddComponent<VXCell>();
        cell->SetExits(VXWest | VXEast);
        cell->Initialize(5, 5, 0, 0, 0, 0, nullptr);
    }
    // Parenting decides whether a waypoint counts as inside the cell: with inside false it has no
    // parent at all.
    TrafficWaypoint* Wp(const char* name, bool inside = true) {
        SceneObject* o = SceneObject::Create(name, inside ? &cell->Transf() : nullptr);
        return o->AddComponent<TrafficWaypoint>();
    }
    // Starts a new list each time, so linking a waypoint again drops its earlier links. Null
    // targets are kept as null links, and a waypoint that is never passed here has no list at all,
    // which differs from an empty one.
    static void Link(TrafficWaypoint* a, std::vector<TrafficWaypoint*> to) {
        a->Destinations.emplace();
        for (TrafficWaypoint* t : to) a->Destinations->emplace_back(t);
    }
    VXCell* cell = nullptr;
};

// Two lookups answer from the same entry lanes but scan the sides in different orders, so a lane
// shared by two sides gives East in one and West in the other. GetCellEntry compares the waypoint
// with the entry lanes themselves; GetCellEntryFromWaypoint also follows their links.
TEST_F(LaneWalkTest, EntrySidesTakeTheirOwnOrders) {
    // One waypoint is an entry lane of both West and East (and of North, not a road side).
    TrafficWaypoint* shared = Wp("shared");
    TrafficWaypoint* out = Wp("out");
    Link(shared, {out});
    cell->SetTrafficEntries(VXWest, {shared});
    cell->SetTrafficEntries(VXEast, {shared});
    cell->SetTrafficEntries(VXNorth, {shared});

    VXDirection side = VXNone;
    ASSERT_TRUE(VXManager::GetCellEntry(cell, shared, side));
    EXPECT_EQ(side, VXEast) << "arrival test: North, South, East, West";
    EXPECT_EQ(m->GetCellEntryFromWaypoint(shared, cell), VXWest) << "lane walk: North, South, West, East";
    // The waypoint is no entry lane itself; it gets its side from the walk that starts at the
    // shared lane.
    EXPECT_EQ(m->GetCellEntryFromWaypoint(out, cell), VXWest);

    EXPECT_FALSE(VXManager::GetCellEntry(cell, out, side)) << "inside the cell, not an entry lane";
    // The side still held East from the call above, so a failed lookup must overwrite it and not
    // leave the old answer.
    EXPECT_EQ(side, VXNone);
    // Empty lane slots read as none; a none waypoint must not match them.
    cell->SetTrafficEntries(VXWest, {nullptr, shared});
    // The West lanes now start with a null slot, so a plain pointer comparison would report West
    // here.
    EXPECT_FALSE(VXManager::GetCellEntry(cell, nullptr, side));
    EXPECT_FALSE(VXManager::GetCellEntry(nullptr, shared, side));
}

// From inW the walk reaches the fork, passes over the link that leaves the cell and still goes on
// to left and right. The waypoint beyond is a child of the cell, yet it gets no side, because its
// one link comes from outside.
TEST_F(LaneWalkTest, EntryOfAWaypointFollowsForksAndStopsAtTheCellEdge) {
    TrafficWaypoint* inW = Wp("inW");
    TrafficWaypoint* inE = Wp("inE");
    TrafficWaypoint* fork = Wp("fork");
    TrafficWaypoint* left = Wp("left");
    TrafficWaypoint* right = Wp("right");
    TrafficWaypoint* away = Wp("away", false);
    TrafficWaypoint* beyond = Wp("beyond");  // only reached over `away`, outside the cell
    TrafficWaypoint* stray = Wp("stray");
    TrafficWaypoint* loopA = Wp("loopA");
    TrafficWaypoint* loopB = Wp("loopB");
    Link(inW, {fork});
    Link(fork, {away, left, right});
    Link(away, {beyond});
    Link(inE, {loopA});
    Link(loopA, {loopB});
    Link(loopB, {loopA});  // a ring: the walk must end
    cell->SetTrafficEntries(VXWest, {inW});
    cell->SetTrafficEntries(VXEast, {inE});

    struct Case {
        TrafficWaypoint* wp;
        VXDirection want;
    };
    // The waypoint loopB is found in the ring on the East lane, while stray, which nothing links
    // to, forces the walk to exhaust that ring before it can answer VXNone.
    for (const Case& c : {Case{inW, VXWest}, Case{right, VXWest}, Case{left, VXWest}, Case{loopB, VXEast},
                          Case{beyond, VXNone}, Case{stray, VXNone}, Case{nullptr, VXNone}})
        EXPECT_EQ(m->GetCellEntryFromWaypoint(c.wp, cell), c.want)
            << (c.wp ? c.wp->sceneObject().name : std::string("none"));
    // An entry lane without links is not walked at all.
    TrafficWaypoint* dead = Wp("dead");
    // Replaces the West lanes, so dead is itself a registered entry lane and still gives VXNone:
    // without links it is skipped before it is compared.
    cell->SetTrafficEntries(VXWest, {dead});
    EXPECT_EQ(m->GetCellEntryFromWaypoint(dead, cell), VXNone);
}

// Unlike the entry walk, which passes over links out of the cell, this test gives up at such a
// link, so the order of the links decides the result. With {via, away} the exit is found through
// via; with {away, exit} even the direct link to the exit comes too late.
TEST_F(LaneWalkTest, ExitTestStopsAtTheFirstLinkOutOfTheCell) {
    TrafficWaypoint* exit = Wp("exit");
    TrafficWaypoint* via = Wp("via");
    TrafficWaypoint* away = Wp("away", false);
    Link(via, {exit});
    struct Case {
        const char* name;
        std::vector<TrafficWaypoint*> links;
        bool want;
    };
    for (const Case& c : {Case{"inside first", {via, away}, true}, Case{"outside first", {away, via}, false},
                          Case{"none link first", {nullptr, via}, false}, Case{"exit itself", {away, exit}, false},
                          Case{"exit before the edge", {exit, away}, true}, Case{"no links", {}, false}}) {
        TrafficWaypoint* start = Wp(c.name);
        // The case without links leaves the list unset, so it covers a lane end and not an empty
        // list.
        if (!c.links.empty()) Link(start, c.links);
        const VXCell::WaypointArray from{start};
        // The null slot before the real exit must not match anything. The case whose first link is
        // null would turn true if a null link were taken for this slot.
        const VXCell::WaypointArray to{nullptr, exit};
        EXPECT_EQ(m->IsExitAvailable(&from, to, &cell->Transf()), c.want) << c.name;
    }
    const VXCell::WaypointArray exits{exit};
    EXPECT_FALSE(m->IsExitAvailable(nullptr, exits, &cell->Transf())) << "no entry side: no lanes";
    const VXCell::WaypointArray self{exit};
    // The exit waypoint has no links, so the starting lane has to be compared with the exits
    // before its links are looked at.
    EXPECT_TRUE(m->IsExitAvailable(&self, exits, &cell->Transf())) << "a lane that is its own exit";
    // A ring that never reaches the exit ends.
    TrafficWaypoint* a = Wp("ringA");
    TrafficWaypoint* b = Wp("ringB");
    Link(a, {b});
    Link(b, {a});
    const VXCell::WaypointArray ring{a};
    EXPECT_FALSE(m->IsExitAvailable(&ring, exits, &cell->Transf()));
}

// Seeds tie on distance: from a lane the East seed is taken first, without a lane the West one;
// deeper, the step added latest wins. (0, -1) is missing, so (0, 0) has no South road.
TEST_F(RouteFinderTest, EqualDistancesFollowTheSideOrders) {
    // In the gap grid the ways round the hole by East and by West are equally long, so only the
    // order of the seeds picks one. In the full grid the step at (-1, -1) can go on South or West
    // at the same cost; West is added after South and is therefore taken.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        VXDirection lane;  // VXNone: FindRouteToTarget without a lane
        std::string want;
    };
    const std::vector<std::string> gap{"###", "###", "# #", "###"};
    const std::vector<std::string> full{"###", "###", "###", "###"};
    const Case cases[] = {
        {"lane: East seed first", gap, VXNorth, "0,0:N>E -1,0:W>S -1,-1:N>S -1,-2:N>W 0,-2:E>0"},
        {"no lane: West seed first", gap, VXNone, "0,0:0>W 1,0:E>S 1,-1:N>S 1,-2:N>E 0,-2:W>0"},
        {"latest sibling first", full, VXSouth, "0,0:S>E -1,0:W>S -1,-1:N>W 0,-1:E>S 0,-2:N>0"},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        MakeRouteManager();
        Lay(c.rows, 1, 1);
        VXCell* start = Live(0, 0);
        // Without a lane the search has no entry side for the start, which is why those paths
        // begin with "0,0:0>". The lane search is called with activation on, so both kinds are
        // expected to become the route target below.
        std::shared_ptr<RouteData> r = c.lane == VXNone
                                           ? m->FindRouteToTarget(0, -2, VXAny, VXDestination3, start)
                                           : m->FindRouteToCell(0, -2, VXAny, In(start, c.lane), VXDestination1, true);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(Steps(r.get()), c.want) << c.name;
        EXPECT_EQ(m->RouteTarget(), r.get()) << c.name;
        EXPECT_EQ(r->type, c.lane == VXNone ? VXDestination3 : VXDestination1);
        // Addresses are compared, so the route and its first step must refer to the table's own
        // records and not to copies.
        EXPECT_EQ(r->celldata.get(), &Record(0, -2));
        EXPECT_EQ(r->path.front()->cd.get(), &Record(0, 0));
    }
}

TEST_F(RouteFinderTest, GoalIsEnteredOnlyBySidesOfItsMask) {
    struct Case {
        int tx, ty;
        VXDirection mask;
        std::string want;
    };
    // The hole is at (0, 0) and the start below it at (0, -1), so the way to (0, 1) leads round by
    // x = -1. With any side allowed it enters from the East at y = 1. With North only it has to
    // climb to y = 2 and come down, which adds two steps.
    const Case cases[] = {
        {0, 1, VXAny, "0,-1:W>E -1,-1:W>N -1,0:S>N -1,1:S>W 0,1:E>0"},
        {0, 1, VXNorth, "0,-1:W>E -1,-1:W>N -1,0:S>N -1,1:S>N -1,2:S>W 0,2:E>S 0,1:N>0"},
        {0, 1, VXSouth, ""},  // nothing lies South of it: no way in
        // A neighbour of the start is a seed, and seeds are not held to the mask.
        {-1, -1, VXNorth, "0,-1:W>E -1,-1:W>0"},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        MakeRouteManager();
        Lay({"###", "###", "# #", "###"}, 1, 2);
        VXCell* start = Live(0, -1);
        auto r = m->FindRouteToCell(c.tx, c.ty, c.mask, In(start, VXWest), VXDestination1, false);
        // A goal that cannot be reached still gives a route object; only its path is empty.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(Steps(r.get()), c.want) << SideLetters(c.mask);
        // The route keeps the mask that was asked for, not the side used: the first path ends with
        // entry East while the route's entry stays VXAny.
        EXPECT_EQ(r->entry, c.mask);
    }
}

// The truck came in from the South, so North is its only move. The place (0, 1) has a single road,
// and leaving it would mean going out by the side of entry, which the search refuses. The goal two
// places South is therefore out of reach.
TEST_F(RouteFinderTest, NoStepLeavesByTheSideItCameIn) {
    MakeRouteManager();
    // A corridor ending in a turning circle North of the start; the goal lies behind the truck.
    Lay({"#", "#", "#", "#"}, 0, 1);
    VXCell* start = Live(0, 0);
    auto r = m->FindRouteToCell(0, -2, VXAny, In(start, VXSouth), VXDestination1, true);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->path.empty()) << Steps(r.get());
    EXPECT_EQ(m->RouteTarget(), r.get()) << "an activated search without a way still becomes the target";
    // Only the North move is a seed, although the live cell's lanes lead back South too.
    std::vector<std::shared_ptr<PathData>>& first = m->GetAdjacentCells(start, In(start, VXSouth));
    EXPECT_EQ(Steps(first), "0,1:S>0");
    // The template of a cell with one road does have a lane leading back out, so the empty result
    // comes from the rule on sides and not from a lack of lanes.
    VXCell* circle = Live(0, 1);
    EXPECT_TRUE(m->GetAdjacentCells(circle, In(circle, VXSouth)).empty());
}

TEST_F(RouteFinderTest, AdjacentCellsAreTheSeedsOfALane) {
    MakeRouteManager();
    Lay({"###", "###", "###", "###"}, 1, 1);
    VXCell* start = Live(0, 0);
    // A target is set first so that the check further down can tell whether asking for the
    // adjacent cells leaves it in place.
    auto target = m->FindRouteToCell(1, 1, VXAny, In(start, VXNorth), VXDestination1, true);
    std::vector<std::shared_ptr<PathData>>& seeds = m->GetAdjacentCells(start, In(start, VXSouth));
    // The three seeds come in the order North, West, East, each entered by the side that faces the
    // start.
    EXPECT_EQ(Steps(seeds), "0,1:S>0 1,0:E>0 -1,0:W>0");
    for (const auto& s : seeds) {
        EXPECT_EQ(s->distance, 1);
        EXPECT_EQ(s->prev, nullptr);
        EXPECT_TRUE(m->IsPathVisited(s->X, s->Y, s->entry));
    }
    // Visits are recorded per place and entry side: (0, 1) was entered from the South, so its
    // North side is still open.
    EXPECT_FALSE(m->IsPathVisited(0, 1, VXNorth));
    EXPECT_EQ(m->RouteTarget(), target.get()) << "the route target is restored";
    // The start cell's live lanes decide: the South lane of this cell only goes straight on.
    auto* mid = Mid(start, VXSouth);
    // Only the live waypoint is changed, the record's template still allows all turns. Two of the
    // three seeds vanish, so the first step must read the live lanes.
    mid->Destinations = TrafficWaypoint::Array{Lane(start, "Out N")};
    EXPECT_EQ(Steps(m->GetAdjacentCells(start, In(start, VXSouth))), "0,1:S>0");
}

// Every cell after the first is read from its record's template, live or not.
TEST_F(RouteFinderTest, CellsAfterTheFirstUseTheirTemplateLanes) {
    // Patched adds an East turn to the live junction whose template forbids it; Broken removes all
    // links behind the South lane of a live junction whose template allows the turn. Plain and
    // NoTurn leave the junction without a live cell.
    enum class Setup { Plain, NoTurn, NoTurnLiveLanesPatched, PlainLiveLanesBroken };
    struct Case {
        const char* name;
        Setup setup;
        std::string want;
    };
    // The start is (0, -1) and the goal (-1, 0), so the short way turns East at the junction (0,
    // 0). If that turn is closed, the path goes on North to (0, 1) and comes back down at x = -1.
    const std::string direct = "0,-1:S>N 0,0:S>E -1,0:W>0";
    const std::string detour = "0,-1:S>N 0,0:S>N 0,1:S>E -1,1:W>S -1,0:N>0";
    const Case cases[] = {
        {"plain crossing", Setup::Plain, direct},
        {"no turn from the South", Setup::NoTurn, detour},
        {"live cell may turn, its template may not", Setup::NoTurnLiveLanesPatched, detour},
        {"live cell may not turn, its template may", Setup::PlainLiveLanesBroken, direct},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        MakeRouteManager({&kNoTurnFromSouth});
        // The last row gives the start a South road, and with it the South entry lane that the
        // search begins from.
        Lay({"##", "##", "#", "#"}, 0, 1);
        // Template 200 has the same road sides as the junction drawn here, so only its lanes
        // differ. The id has to change before the junction is made live below.
        if (c.setup != Setup::Plain && c.setup != Setup::PlainLiveLanesBroken) Record(0, 0).prefabid = 200;
        VXCell* start = Live(0, -1);
        if (c.setup == Setup::NoTurnLiveLanesPatched || c.setup == Setup::PlainLiveLanesBroken) {
            VXCell* junction = Live(0, 0);
            TrafficWaypoint* mid = Mid(junction, VXSouth);
            if (c.setup == Setup::NoTurnLiveLanesPatched)
                mid->Destinations->emplace_back(Lane(junction, "Out E"));
            else
                mid->Destinations.reset();
        }
        auto r = m->FindRouteToCell(-1, 0, VXAny, In(start, VXSouth), VXDestination1, false);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(Steps(r.get()), c.want) << c.name;
    }
}

// A road side that leads to a place without a record is closed: the searches go round it.
TEST_F(RouteFinderTest, SideTowardsAPlaceWithoutRecordIsClosed) {
    MakeRouteManager();
    Lay({"###", "# #", "###", " # "}, 1, 1);
    Record(0, -1).prefabid = StandardId(VXAny);  // its North road leads into the hole at (0, 0)
    Record(1, 0).prefabid = StandardId(VXAny);   // and so do the roads of its neighbours
    Record(-1, 0).prefabid = StandardId(VXAny);
    // Made live only after its id was changed, so the start really has a lane leading North into
    // the hole.
    VXCell* start = Live(0, -1);

    auto r = m->FindRouteToCell(0, 1, VXAny, In(start, VXSouth), VXDestination1, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Steps(r.get()), "0,-1:S>E -1,-1:W>N -1,0:S>N -1,1:S>W 0,1:E>0");
    // Repeats the search without a lane, where no entry side restricts the first move; this way
    // round must avoid the hole as well.
    auto t = m->FindRouteToTarget(0, 1, VXAny, VXDestination3, start);
    ASSERT_NE(t, nullptr);
    ASSERT_FALSE(t->path.empty());
    for (const auto* route : {r.get(), t.get()}) {
        ExpectConnected(route->path);
        for (const auto& p : route->path) EXPECT_NE(p->key, "0_0");
    }
    // The hole must not even be marked as visited from the South, the side by which the start's
    // North road would enter it.
    EXPECT_FALSE(m->IsPathVisited(0, 0, VXSouth));
    // No drawn cell carries a destination, so this search has to come to an end with nothing found
    // despite the roads leading into the hole.
    EXPECT_TRUE(m->FindDestinationRoute(start, nullptr, VXDestination4, 0, nullptr).empty());
    // A goal without a record is no goal.
    EXPECT_EQ(m->FindRouteToCell(0, 0, VXAny, In(start, VXSouth), VXDestination1, false), nullptr);
}

TEST_F(RouteFinderTest, OnlyAnActivatingSearchChangesTheNavigation) {
    struct Case {
        const char* name;
        int tx, ty;
        bool activate;
        bool returned;
        bool becomesTarget;  // else: the target stays (non-activating) or is cleared (activating)
    };
    // Null is returned when the goal is the start cell or has no record, which differs from the
    // empty path of a goal that has a record but no way to it.
    const Case cases[] = {
        {"measure", -1, 1, false, true, false},
        {"measure the start cell", 0, 0, false, false, false},
        {"measure a place without record", 7, 7, false, false, false},
        {"navigate", -1, 1, true, true, true},
        {"navigate to the start cell", 0, 0, true, false, false},
        {"navigate to a place without record", 7, 7, true, false, false},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        MakeRouteManager();
        Lay({"###", "###"}, 1, 1);
        VXCell* start = Live(0, 0);
        // The second route becomes the target at index 1, so both a cleared target and an index
        // set back to 0 would show.
        auto first = std::make_shared<RouteData>(1, 1, VXAny);
        auto second = std::make_shared<RouteData>(-1, 0, VXAny);
        m->SetRoute(VXManager::RouteList{first, second});
        ASSERT_TRUE(m->SetRouteTarget(1));

        auto r = m->FindRouteToCell(c.tx, c.ty, VXAny, In(start, VXNorth), VXDestination1, c.activate);
        EXPECT_EQ(r != nullptr, c.returned) << c.name;
        // The index stays 1 even after a successful navigation has replaced the list by one
        // holding only the new route.
        EXPECT_EQ(m->RouteIndex(), 1) << c.name << ": the route index is never changed";
        ASSERT_NE(m->Route(), nullptr);
        if (c.becomesTarget) {
            EXPECT_EQ(m->RouteTarget(), r.get()) << c.name;
            ASSERT_EQ(m->Route()->size(), 1u);
            EXPECT_EQ(m->Route()->front(), r);
        } else {
            // A failed navigation clears the target but keeps both listed routes, while a
            // measuring search leaves target and list as they were.
            EXPECT_EQ(m->RouteTarget(), c.activate ? nullptr : second.get()) << c.name;
            EXPECT_EQ(m->Route()->size(), 2u) << c.name;
        }
    }
}

TEST_F(RouteFinderTest, StartLanesThatNoEntryReachesGiveNoWay) {
    MakeRouteManager();
    Lay({"###", "###"}, 1, 1);
    VXCell* start = Live(0, 0);
    // The waypoint belongs to the cell, but no entry lane links to it, so the start cell is known
    // and its entry side is not. That gives a route with an empty path.
    TrafficWaypoint* stray = SceneObject::Create("stray", &start->Transf())->AddComponent<TrafficWaypoint>();
    auto r = m->FindRouteToCell(-1, 1, VXAny, stray, VXDestination1, false);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->path.empty());
    LogCapture log;
    // With no parent there is no cell to start from, so the result is null and the log says why,
    // as it does for a null waypoint.
    TrafficWaypoint* nowhere = SceneObject::Create("nowhere")->AddComponent<TrafficWaypoint>();
    EXPECT_EQ(m->FindRouteToCell(-1, 1, VXAny, nowhere, VXDestination1, false), nullptr) << "no cell above it";
    EXPECT_EQ(m->FindRouteToCell(-1, 1, VXAny, nullptr, VXDestination1, false), nullptr);
    EXPECT_TRUE(log.Contains("VXManager: FindRouteToCell from a waypoint outside any cell"));
    // A waypoint deeper in the lane gives the lane's side.
    auto fromMid = m->FindRouteToCell(-1, 0, VXAny, Mid(start, VXNorth), VXDestination1, false);
    ASSERT_NE(fromMid, nullptr);
    EXPECT_EQ(Steps(fromMid.get()), "0,0:N>E -1,0:W>0");
}

// Random grids with holes: every route found joins up and ends at the goal by a side of its mask,
// and a route is found exactly when a plain breadth-first search over the same moves finds one.
TEST_F(RouteFinderTest, RandomGridsAgreeWithBreadthFirstReachability) {
    // The generator's sequence for a given seed is fixed by the C++ standard, and plain remainders
    // are used in place of library distributions, whose results may differ between
    // implementations. The same grids therefore come up on every run.
    std::mt19937 rng(20240613);
    int found = 0, missing = 0;
    for (int grid = 0; grid < 12; ++grid) {
        Engine::Reset();
        MakeRouteManager();
        std::vector<std::string> rows(7, std::string(7, '#'));
        for (auto& row : rows)
            for (char& ch : row)
                if (rng() % 100 < 22) ch = ' ';
        // The middle character is the start at (-3, -3), which must exist whatever the random
        // holes are.
        rows[3][3] = '#';
        Lay(rows, 0, 0);  // x 0 .. -6, y 0 .. -6
        VXCell* start = Live(-3, -3);
        std::vector<VXDirection> lanes;
        for (VXDirection s : VXSides::kOrder)
            if (start->IsExit(s)) lanes.push_back(s);
        // A start whose four neighbours are all holes has no roads and so no lane to begin from.
        if (lanes.empty()) continue;

        for (int trial = 0; trial < 20; ++trial) {
            const VXDirection lane = lanes[rng() % lanes.size()];
            const int tx = -static_cast<int>(rng() % 7), ty = -static_cast<int>(rng() % 7);
            // Gives 1 to 15, so at least one side is always allowed.
            const VXDirection mask = static_cast<VXDirection>(1 + rng() % 15);
            // Holes and the start itself are left out because the search returns null for them,
            // and a route object is required below.
            if (!Cells().Has(VXCellKey::Make(tx, ty)) || (tx == -3 && ty == -3)) continue;

            // The reference: breadth-first over (place, entry side), any road side but the entry.
            auto roads = [&](int x, int y) {
                // The low four bits of a standard id are its road sides, so id 11 gives the mask
                // 11. A place without a record gives no roads and counts as closed.
                const VXCellData* rec = Cells().Find(VXCellKey::Make(x, y));
                return rec ? static_cast<VXDirection>(rec->prefabid & 15) : VXNone;
            };
            bool reachable = false;
            // The entry side is part of the key because it decides which exits remain: the same
            // place entered by another side can lead elsewhere.
            std::set<std::tuple<int, int, int>> seen;
            std::deque<std::tuple<int, int, VXDirection>> open{{-3, -3, lane}};
            bool first = true;
            while (!open.empty() && !reachable) {
                auto [x, y, in] = open.front();
                open.pop_front();
                for (VXDirection s : VXSides::kOrder) {
                    if (s == in || !(roads(x, y) & s)) continue;
                    int nx = 0, ny = 0;
                    VXCell::NeighborPlace(x, y, s, nx, ny);
                    const VXDirection o = VXSides::Facing(s);
                    if (roads(nx, ny) == VXNone) continue;
                    if (nx == tx && ny == ty) {
                        // Next to the start any side will do, since seeds are not held to the
                        // mask. The goal is never queued, so a way that runs through it and
                        // returns by an allowed side does not count.
                        if (first || (o & mask)) reachable = true;
                        continue;
                    }
                    if (seen.insert({nx, ny, o}).second) open.emplace_back(nx, ny, o);
                }
                first = false;
            }

            auto r = m->FindRouteToCell(tx, ty, mask, In(start, lane), VXDestination1, false);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(!r->path.empty(), reachable) << "grid " << grid << " to " << tx << "," << ty;
            if (r->path.empty()) {
                ++missing;
                continue;
            }
            ++found;
            ExpectConnected(r->path);
            EXPECT_EQ(r->path.front()->key, "-3_-3");
            EXPECT_EQ(r->path.front()->entry, lane);
            EXPECT_EQ(r->path.back()->key, VXCellKey::Make(tx, ty));
            // A path of two steps is the start and a seed, which may enter the goal by a side
            // outside the mask.
            if (r->path.size() > 2) {
                EXPECT_TRUE(r->path.back()->entry & mask);
            }
        }
    }
    // With 12 grids of 20 trials and some trials skipped, these bounds make sure that both
    // outcomes were really compared.
    EXPECT_GT(found, 50);
    EXPECT_GT(missing, 5);
}

// Each step owns the one before it, so destroying the last step by default would nest one
// destructor call per step, 200000 deep, and could exhaust the stack.
TEST_F(RouteFinderTest, LongSearchChainsAreReleasedWithoutDeepRecursion) {
    // A chain of steps as long as a search over a large map can make.
    std::shared_ptr<PathData> head;
    for (int i = 0; i < 200000; ++i) {
        auto p = std::make_shared<PathData>(i, 0, VXWest, nullptr);
        // Moving keeps a single owner per step, so dropping the head releases the entire chain at
        // once.
        p->prev = std::move(head);
        head = std::move(p);
    }
    head.reset();
    // There is no value to compare: getting here without a crash is the result.
    SUCCEED();
}

}  // namespace
