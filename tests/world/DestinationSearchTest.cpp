/*
 * Lays small road maps and checks which destinations FindDestinationRoute returns, in what order
 * and by which steps. Each test makes the manager, lays the map, adjusts single records, makes the
 * start cell live and then searches. The map's records decide what can be found: a slot counts if
 * its marker has the wanted kind, may be reached from the side of arrival, and is bound to a prop.
 * An optional lane in the start cell fixes the side the search sets out from, and an optional
 * check can refuse single slots.
 */
#include <string>
#include <vector>

#include "RouteTestSupport.h"

using namespace route_test;

namespace {

// A straight road North-South whose fuel station is reached only from the South.
const Template kStationFromSouth = MakeRouteCell(
    "StationFromSouth", {300, VXNorth | VXSouth, {VXAny, VXAny, VXAny, VXAny}, false, {{VXDestination4, VXSouth}}});
// A straight road with markers [fuel, fire site, fuel], reached from any side.
const Template kThreeSlots =
    MakeRouteCell("ThreeSlots", {301,
                                 VXNorth | VXSouth,
                                 {VXAny, VXAny, VXAny, VXAny},
                                 false,
                                 {{VXDestination4, VXAny}, {VXDestination1, VXAny}, {VXDestination4, VXAny}}});
// Two fuel markers.
const Template kTwoSlots = MakeRouteCell(
    "TwoSlots",
    {303, VXNorth | VXSouth, {VXAny, VXAny, VXAny, VXAny}, false, {{VXDestination4, VXAny}, {VXDestination4, VXAny}}});

class DestinationSearchTest : public RouteTest {
protected:
    // Keeps the order of the results and repeats the key of a cell that gave several, so a
    // comparison covers both order and count.
    static std::vector<std::string> Keys(const VXManager::RouteList& results) {
        std::vector<std::string> keys;
        for (const auto& r : results) keys.push_back(r->key);
        return keys;
    }
};

// Results come ring by ring of moves from the start, not by distance on the map: the station two
// places away needs four moves, the one three places away three.
TEST_F(DestinationSearchTest, ResultsComeInRingsOfMoves) {
    struct Case {
        int count;
        std::vector<std::string> want;
    };
    // A count of zero or less sets no limit, and a count above the number of stations returns just
    // those that exist.
    for (const Case& c : {Case{1, {"0_-3"}}, Case{2, {"0_-3", "-2_0"}}, Case{0, {"0_-3", "-2_0"}},
                          Case{-1, {"0_-3", "-2_0"}}, Case{5, {"0_-3", "-2_0"}}}) {
        Engine::Reset();
        MakeRouteManager();
        // Rows run from North to South and columns from West to East, while x falls towards the
        // East. The two numbers are the column and row of cell 0_0, so the 4 in the second row is
        // -2_0 and the one at the bottom 0_-3.
        Lay({"###", "# 4", "#", "#", "4"}, 0, 1);
        VXCell* start = Live(0, 0);
        // A target is set and confirmed first, so that finding none afterwards is the work of the
        // search.
        m->SetRoute(std::make_shared<RouteData>(0, -3, VXAny));
        ASSERT_NE(m->RouteTarget(), nullptr);

        VXManager::RouteList found = m->FindDestinationRoute(start, nullptr, VXDestination4, c.count, nullptr);
        EXPECT_EQ(Keys(found), c.want) << "count " << c.count;
        EXPECT_EQ(m->RouteTarget(), nullptr) << "a destination search always ends the navigation target";
        ASSERT_FALSE(found.empty());
        const RouteData& first = *found.front();
        // A step reads as cell, side entered by, side left by; the last one has 0 for its exit.
        // Without a lane the start cell is no step of the path.
        EXPECT_EQ(Steps(&first), "0,-1:N>S 0,-2:N>S 0,-3:N>0");
        EXPECT_EQ(first.entry, VXAny);
        EXPECT_EQ(first.type, VXDestination4);
        EXPECT_EQ(first.celldata.get(), &Record(0, -3));
        EXPECT_EQ(first.visitcount, 0);
        EXPECT_EQ(first.exit, VXNone);
        EXPECT_EQ(first.pathidx, 0);
        EXPECT_EQ(first.path.back()->distance, 3) << "distances are moves from the start";
        if (found.size() > 1) {
            EXPECT_EQ(Steps(found[1].get()), "0,1:S>E -1,1:W>E -2,1:W>S -2,0:N>0");
        }
    }
}

// Two stations one move away: the step that entered the open list later is tested first. From a
// lane the start cell's moves are added North, South, West, East; without one the seeds East,
// North, South, West.
TEST_F(DestinationSearchTest, EqualMovesTakeTheStepAddedLatest) {
    struct Case {
        const char* name;
        bool lane;
        int count;
        std::vector<std::string> want;
        std::string firstPath;
    };
    // The cell at -1_0 lies East and the one at 1_0 West. From a lane East is added last and wins;
    // without one West is the last seed. The start cell is the first step only when there is a
    // lane.
    const Case cases[] = {
        {"from a lane", true, 1, {"-1_0"}, "0,0:S>E -1,0:W>0"},
        {"from a lane, all", true, 0, {"-1_0", "1_0"}, "0,0:S>E -1,0:W>0"},
        {"without a lane", false, 1, {"1_0"}, "1,0:E>0"},
        {"without a lane, all", false, 0, {"1_0", "-1_0"}, "1,0:E>0"},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        MakeRouteManager();
        Lay({" # ", "4#4", " # "}, 1, 1);
        VXCell* start = Live(0, 0);
        auto found =
            m->FindDestinationRoute(start, c.lane ? In(start, VXSouth) : nullptr, VXDestination4, c.count, nullptr);
        EXPECT_EQ(Keys(found), c.want) << c.name;
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(Steps(found.front().get()), c.firstPath) << c.name;
    }
}

TEST_F(DestinationSearchTest, StartCellCountsOnlyFromTheSideItsLaneEnteredBy) {
    struct Case {
        const char* name;
        VXDirection lane;  // VXNone: no waypoint
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"entered from the South", VXSouth, {"0_0"}},
        {"entered from the North", VXNorth, {}},
        {"no lane: the start cell is never tested", VXNone, {}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        MakeRouteManager({&kStationFromSouth});
        Lay({"#", "#", "#"}, 0, 1);
        Record(0, 0).prefabid = 300;
        Serve(Record(0, 0), {0});
        VXCell* start = Live(0, 0);
        auto found =
            m->FindDestinationRoute(start, c.lane == VXNone ? nullptr : In(start, c.lane), VXDestination4, 0, nullptr);
        EXPECT_EQ(Keys(found), c.want) << c.name;
        if (!found.empty()) {
            EXPECT_EQ(Steps(found.front().get()), "0,0:S>0");
            // The length is one less than the steps, and the only step here is the start cell
            // itself.
            EXPECT_EQ(found.front()->path.size() - 1, 0u) << "route length 0";
        }
    }
}

TEST_F(DestinationSearchTest, EveryMatchingSlotOfACellGivesOneResultInSlotOrder) {
    MakeRouteManager({&kThreeSlots});
    Lay({"#", "#", "#", "4"}, 0, 0);
    Record(0, -1).prefabid = 301;
    Serve(Record(0, -1), {0, 1, 2});
    VXCell* start = Live(0, 0);
    std::vector<int> checked;
    QVTools::IsCallbackArg check([&](const QVObject& arg) {
        const VXAssetData* const* a = arg.Get<const VXAssetData*>();
        // The -100 would show up in the list if the check were called without a prop record.
        checked.push_back(a ? (*a)->idx : -100);
        return true;
    });
    auto found = m->FindDestinationRoute(start, nullptr, VXDestination4, 0, check);
    EXPECT_EQ(Keys(found), (std::vector<std::string>{"0_-1", "0_-1", "0_-3"}));
    // Slot 1 holds another kind and is sorted out before the check runs; the closing 0 comes from
    // the station at 0_-3.
    EXPECT_EQ(checked, (std::vector<int>{0, 2, 0}));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_NE(found[0], found[1]);
    EXPECT_NE(found[0]->path.front(), found[1]->path.front()) << "each result has steps of its own";
}

TEST_F(DestinationSearchTest, SlotsWithoutPropOrBeyondTheMarkersNeverCount) {
    struct Case {
        const char* name;
        bool destinations;
        // One prop idx for each slot, where a negative one leaves the slot unbound. In the case
        // beyond the markers only a third slot is bound, but the cell has two.
        std::vector<int> slots;
        std::size_t want;
    };
    const Case cases[] = {
        {"both served", true, {0, 1}, 2},  {"first unbound", true, {-1, 1}, 1},
        {"none bound", true, {-1, -1}, 0}, {"beyond the markers", true, {-1, -1, 2}, 0},
        {"no slots", true, {}, 0},         {"slots not in use", false, {0, 1}, 0},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        MakeRouteManager({&kTwoSlots});
        Lay({"#", "#"}, 0, 0);
        VXCellData& rec = Record(0, -1);
        rec.prefabid = 303;
        Serve(rec, c.slots);
        // Set after Serve, so that the flag of the case is the one that stands.
        rec.destinations = c.destinations;
        VXCell* start = Live(0, 0);
        EXPECT_EQ(m->FindDestinationRoute(start, nullptr, VXDestination4, 0, nullptr).size(), c.want) << c.name;
    }
}

TEST_F(DestinationSearchTest, CustomCheckSeesTheSlotsPropRecord) {
    MakeRouteManager({&kTwoSlots});
    Lay({"#", "#", "#"}, 0, 0);
    Record(0, -1).prefabid = 303;
    Serve(Record(0, -1), {0, 1});
    Record(0, -2).prefabid = 303;
    Serve(Record(0, -2), {7});
    Record(0, -2).assets.clear();  // slot 0 names prop 7, which the record does not hold
    Record(0, -2).destassets = std::vector<int>{7};
    VXCell* start = Live(0, 0);
    std::vector<std::string> seen;
    QVTools::IsCallbackArg onlyProp501([&](const QVObject& arg) {
        const VXAssetData* const* a = arg.Get<const VXAssetData*>();
        seen.push_back(a ? std::to_string((*a)->prefabid) : std::string(arg.IsNone() ? "none" : "?"));
        // Testing the pointer first also refuses the slot whose prop is not in its record, since
        // the argument then holds nothing.
        return a && (*a)->prefabid == 501;
    });
    auto found = m->FindDestinationRoute(start, nullptr, VXDestination4, 0, onlyProp501);
    EXPECT_EQ(Keys(found), (std::vector<std::string>{"0_-1"}));
    // The check still runs for a slot whose prop cannot be found, with an empty argument. The
    // search also goes on past 0_-1 after that cell gave a result.
    EXPECT_EQ(seen, (std::vector<std::string>{"500", "501", "none"}));
}

// Results that share their first steps keep their own exits.
TEST_F(DestinationSearchTest, SharedFirstStepsKeepEachResultsExits) {
    MakeRouteManager();
    Lay({" 4", "4#", " #"}, 1, 2);
    VXCell* start = Live(0, 0);
    auto found = m->FindDestinationRoute(start, nullptr, VXDestination4, 0, nullptr);
    ASSERT_EQ(Keys(found), (std::vector<std::string>{"1_1", "0_2"}));
    // Both routes enter 0_1 from the South, but one leaves it West and the other North. If they
    // shared that step, the exit written last would show in both.
    EXPECT_EQ(Steps(found[0].get()), "0,1:S>W 1,1:E>0");
    EXPECT_EQ(Steps(found[1].get()), "0,1:S>N 0,2:S>0");
    for (const auto& r : found) ExpectConnected(r->path);
}

// A cell that gave a result is dropped when the search reaches it again: here the marker North
// of the station, reached only by leaving the station northwards, is never found.
TEST_F(DestinationSearchTest, CellWithAResultIsNotPassedThroughAgain) {
    MakeRouteManager({&kStationFromSouth});
    // The block of four at the bottom is a loop for turning round. The search passes 0_1 from the
    // North, which does not count, takes the station at 0_0, rounds the loop and comes back to 0_0
    // from the South. Only by passing it once more could it enter 0_1 from the South.
    Lay({" #", " #", " 4", "##", "##"}, 1, 2);
    Record(0, 1).prefabid = 300;
    Serve(Record(0, 1), {0});
    VXCell* start = Live(0, 2);
    auto found = m->FindDestinationRoute(start, nullptr, VXDestination4, 0, nullptr);
    EXPECT_EQ(Keys(found), (std::vector<std::string>{"0_0"}));
    // Without the station in the way the marker is found from the South.
    Record(0, 0).destinations = false;
    // The station now gives no result, so it may be passed a second time, northwards.
    EXPECT_EQ(Keys(m->FindDestinationRoute(start, nullptr, VXDestination4, 0, nullptr)),
              (std::vector<std::string>{"0_1"}));
}

TEST_F(DestinationSearchTest, NothingWithinReachGivesNoResult) {
    MakeRouteManager();
    Lay({"###", "# 4"}, 0, 0);
    VXCell* start = Live(0, 0);
    EXPECT_TRUE(m->FindDestinationRoute(start, nullptr, VXDestination3, 0, nullptr).empty()) << "other kind";
    // A lane that no entry reaches: the start has no moves.
    TrafficWaypoint* stray = SceneObject::Create("stray", &start->Transf())->AddComponent<TrafficWaypoint>();
    // The waypoint is a child of the start cell but belongs to none of its entries, so no side of
    // arrival can be told from it.
    EXPECT_TRUE(m->FindDestinationRoute(start, stray, VXDestination4, 0, nullptr).empty());
    EXPECT_TRUE(m->FindDestinationRoute(nullptr, nullptr, VXDestination4, 0, nullptr).empty());
    // The same map does give a result with a proper lane and the right kind, so the empty lists
    // above come from their arguments.
    EXPECT_EQ(Keys(m->FindDestinationRoute(start, In(start, VXSouth), VXDestination4, 0, nullptr)),
              (std::vector<std::string>{"-2_-1"}));
}

}  // namespace
