/*
 * Drives a route manager by hand through cell changes and compares, line by line and in order, the
 * events it raises. Navigate builds the world, sets a five-step route and hooks recorders to the
 * manager's callbacks; the recorders and the cells' arrow changes write to one shared log, which
 * Take copies and empties. A test then reports the player's cell with UpdatePlayerCell, or a newly
 * live cell with UpdateNextPathCell, and checks the log along with the target, route list and path
 * index. Since the log is shared, each check must take its events before the next step.
 */
#include <climits>
#include <string>
#include <vector>

#include "RouteTestSupport.h"

using namespace route_test;

namespace {

using Lines = std::vector<std::string>;

// Two rows of five places; the fuel station at (-3, 0). The route from (1, 0), entered from the
// North, runs along the lower row.
class NavigationEventsTest : public RouteTest {
protected:
    // Tests that loop over cases call this again after Engine::Reset, so it refills every fixture
    // pointer; cells and waypoints fetched before the reset must not be used afterwards.
    void Navigate() {
        MakeRouteManager();
        Lay({"#####", "####4"}, 1, 1);
        c10 = Live(1, 0);
        c00 = Live(0, 0);
        // The last argument makes the found route the manager's current one, which is why no
        // SetRoute call follows.
        target = m->FindRouteToCell(-3, 0, VXAny, In(c10, VXNorth), VXDestination4, true);
        ASSERT_NE(target, nullptr);
        // Each step reads x,y:entry side>exit side, and the last one has exit 0. Going East lowers
        // x, so the five steps have path indices 0 at (1, 0) to 4 at (-3, 0).
        ASSERT_EQ(Steps(target.get()), "1,0:N>E 0,0:W>E -1,0:W>E -2,0:W>E -3,0:W>0");
        // The in-game controller listens first, the truck after it.
        m->OnCellChanged += Recorder("cell");
        m->OnPathUpdated += Recorder("path");
        m->OnTargetReached += Recorder("reached");
        m->OnNextTarget += Recorder("next");
        // Stands in for the truck: it moves to the next target while one is left, otherwise it
        // clears the route. With one target, 0 + 1 < 1 is false, so arrival empties the list.
        // Being added after the recorder, its "truck" line follows "reached".
        m->OnTargetReached += QVTools::CallbackArg([this](const QVObject& arg) {
            const int i = arg.At(2).As<int>(-1), n = arg.At(3).As<int>(-1);
            Events().push_back("truck " + std::to_string(i) + "/" + std::to_string(n));
            if (i + 1 < n)
                m->SetRouteTarget(i + 1);
            else
                m->ClearRoute();
        });
        // Emptied last, so that a test's first Take holds nothing from the set-up.
        Events().clear();
    }
    // The events since the last call.
    static Lines Take() {
        Lines out = Events();
        Events().clear();
        return out;
    }

    VXCell* c10 = nullptr;
    VXCell* c00 = nullptr;
    std::shared_ptr<RouteData> target;
};

TEST_F(NavigationEventsTest, DrivingAlongTheRoute) {
    Navigate();
    LogCapture log;
    m->UpdatePlayerCell(c10, In(c10, VXNorth));
    // The order is the cell change, a hide on every live cell, the arrow of the current step, the
    // arrow of the next step if its cell is live, then the path with its index after the @. Cell
    // 0_0 is hidden twice because the next step's update hides it again before showing its arrow.
    EXPECT_EQ(Take(),
              (Lines{"cell 1_0", "hide 1_0", "hide 0_0", "show 1_0 N>E", "hide 0_0", "show 0_0 W>E", "path -3_0 @0"}));
    EXPECT_TRUE(log.Contains("VXManager: Path From: 1_0, To: -3_0"));

    // A live cell further along the path shows no arrow yet: only the next step's cell does.
    VXCell* c_20 = Live(-2, 0);
    m->UpdatePlayerCell(c00, In(c00, VXWest));
    EXPECT_EQ(Take(), (Lines{"cell 0_0", "hide 1_0", "hide 0_0", "hide -2_0", "show 0_0 W>E", "path -3_0 @1"}));

    // The target's cell streams in while the truck is two cells away, then the next cell.
    VXCell* c30 = Live(-3, 0);
    // The index is 1 here, so the next step is 2, at (-1, 0). The cell at (-3, 0) is not that step
    // but is the target's, so it is reported by "next" and gets no arrow; the cell at (-1, 0)
    // below gets an arrow and no report.
    m->UpdateNextPathCell(target->pathidx + 1, c30);
    EXPECT_EQ(Take(), (Lines{"next -3_0 0/1"}));
    VXCell* c_10 = Live(-1, 0);
    m->UpdateNextPathCell(target->pathidx + 1, c_10);
    EXPECT_EQ(Take(), (Lines{"hide -1_0", "show -1_0 W>E"}));

    // Every cell change while the target's cell is live reports it again.
    m->UpdatePlayerCell(c_10, In(c_10, VXWest));
    // The hides follow the order in which the cells went live, so -2_0 and -3_0 come before -1_0.
    EXPECT_EQ(Take(), (Lines{"cell -1_0", "hide 1_0", "hide 0_0", "hide -2_0", "hide -3_0", "hide -1_0",
                             "show -1_0 W>E", "hide -2_0", "show -2_0 W>E", "next -3_0 0/1", "path -3_0 @2"}));
    m->UpdatePlayerCell(c_20, In(c_20, VXWest));
    // The next step is now the target itself, which has no exit to point to: it is reported but
    // gets no arrow.
    EXPECT_EQ(Take(), (Lines{"cell -2_0", "hide 1_0", "hide 0_0", "hide -2_0", "hide -3_0", "hide -1_0",
                             "show -2_0 W>E", "next -3_0 0/1", "path -3_0 @3"}));

    m->UpdatePlayerCell(c30, In(c30, VXWest));
    // On arrival no arrows are touched, and the path update with the last index comes before the
    // arrival.
    EXPECT_EQ(Take(), (Lines{"cell -3_0", "path -3_0 @4", "reached -3_0 0/1", "truck 0/1"}));
    EXPECT_EQ(m->RouteTarget(), nullptr);
    ASSERT_NE(m->Route(), nullptr);
    EXPECT_TRUE(m->Route()->empty());
}

TEST_F(NavigationEventsTest, ArrivalAtTheTargetCell) {
    enum class Change { None, NoReachedListener, OtherKind, MaskNorthOnly, InnerWaypoint, NoPathListener };
    struct Case {
        const char* name;
        Change change;
        Lines events;
        bool targetStays;
        std::size_t routeSize;
        int pathidx;
    };
    // The player goes straight to the target's cell, so the index starts at 0 in each case.
    // Without an arrival listener the target is still dropped, but the list keeps its one entry
    // because clearing it is the listener's work. Without a path listener the index stays at 0
    // although the arrival counts.
    const Case cases[] = {
        {"arrives", Change::None, {"cell -3_0", "path -3_0 @4", "reached -3_0 0/1", "truck 0/1"}, false, 0, 4},
        {"nobody takes the arrival", Change::NoReachedListener, {"cell -3_0", "path -3_0 @4"}, false, 1, 4},
        {"no destination of the kind", Change::OtherKind, {"cell -3_0", "path -3_0 @4"}, true, 1, 4},
        {"entered by a side outside the mask", Change::MaskNorthOnly, {"cell -3_0"}, true, 1, 0},
        {"on a waypoint that is no entry lane", Change::InnerWaypoint, {"cell -3_0"}, true, 1, 0},
        {"nobody shows the path", Change::NoPathListener, {"cell -3_0", "reached -3_0 0/1", "truck 0/1"}, false, 0, 0},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Navigate();
        VXCell* c30 = Live(-3, 0);
        TrafficWaypoint* wp = In(c30, VXWest);
        switch (c.change) {
            case Change::NoReachedListener:
                // Assigning null removes the recorder and the truck's handler together, so neither
                // line is logged.
                m->OnTargetReached = nullptr;
                break;
            case Change::OtherKind:
                // Changed after planning, so the path still leads here and only the arrival test
                // fails.
                target->type = VXDestination1;
                break;
            case Change::MaskNorthOnly:
                target->entry = VXNorth;
                break;
            case Change::InnerWaypoint:
                wp = Mid(c30, VXWest);
                break;
            case Change::NoPathListener:
                m->OnPathUpdated = nullptr;
                break;
            case Change::None:
                break;
        }
        m->UpdatePlayerCell(c30, wp);
        EXPECT_EQ(Take(), c.events) << c.name;
        EXPECT_EQ(m->RouteTarget() == target.get(), c.targetStays) << c.name;
        ASSERT_NE(m->Route(), nullptr);
        EXPECT_EQ(m->Route()->size(), c.routeSize) << c.name;
        // The fixture's shared pointer keeps the record alive after the route is cleared, so its
        // index can still be read.
        EXPECT_EQ(target->pathidx, c.pathidx) << c.name;
    }
}

TEST_F(NavigationEventsTest, LeavingThePlannedPathPlansAgainFromThere) {
    struct Case {
        const char* name;
        int x, y;
        VXDirection lane;
        std::string path;
        Lines events;
    };
    // Both cases plan again inside the same target record and restart at index 0. In the second,
    // cell (0, 0) is step 1 of the old path, but that step is entered from the West, so coming in
    // from the North does not match it.
    const Case cases[] = {
        {"into a cell off the path",
         1,
         1,
         VXSouth,
         "1,1:S>E 0,1:W>E -1,1:W>E -2,1:W>E -3,1:W>S -3,0:N>0",
         {"cell 1_1", "hide 1_0", "hide 0_0", "hide 1_1", "show 1_1 S>E", "path -3_0 @0"}},
        {"into a path cell by another side",
         0,
         0,
         VXNorth,
         "0,0:N>E -1,0:W>E -2,0:W>E -3,0:W>0",
         {"cell 0_0", "hide 1_0", "hide 0_0", "show 0_0 N>E", "path -3_0 @0"}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Navigate();
        m->UpdatePlayerCell(c10, In(c10, VXNorth));
        // Drops the events of the first, on-path cell change; only the departure is compared.
        Take();
        VXCell* cell = c.x == 0 && c.y == 0 ? c00 : Live(c.x, c.y);
        m->UpdatePlayerCell(cell, In(cell, c.lane));
        EXPECT_EQ(Steps(target.get()), c.path) << c.name;
        EXPECT_EQ(Take(), c.events) << c.name;
        EXPECT_EQ(m->RouteTarget(), target.get());
        EXPECT_EQ(target->path.front()->cd.get(), &Record(c.x, c.y));
    }
}

TEST_F(NavigationEventsTest, ReplanWithoutAWayKeepsTryingAtEachCellChange) {
    Navigate();
    // A waypoint that hangs under the cell but is none of its lanes, so no path can start from it.
    // The path becomes empty while the target stays, which lets the next change plan again.
    TrafficWaypoint* stray = SceneObject::Create("stray", &c00->Transf())->AddComponent<TrafficWaypoint>();
    m->UpdatePlayerCell(c00, stray);
    EXPECT_EQ(Take(), (Lines{"cell 0_0", "hide 1_0", "hide 0_0", "path -3_0 @0"})) << "no arrow without a way";
    EXPECT_TRUE(target->path.empty());
    EXPECT_EQ(m->RouteTarget(), target.get());
    m->UpdatePlayerCell(c00, In(c00, VXWest));
    EXPECT_EQ(Steps(target.get()), "0,0:W>E -1,0:W>E -2,0:W>E -3,0:W>0");
    EXPECT_EQ(Take(), (Lines{"cell 0_0", "hide 1_0", "hide 0_0", "show 0_0 W>E", "path -3_0 @0"}));
}

// A handler that moves on to the next target: the steps after the call use the new one.
TEST_F(NavigationEventsTest, ArrivalMovesOnToTheNextTarget) {
    Navigate();
    VXCell* c30 = Live(-3, 0);
    // Passing false returns the route without making it current; the list set below puts it
    // second.
    auto next = m->FindRouteToCell(-3, 1, VXAny, In(c30, VXWest), VXDestination4, false);
    ASSERT_EQ(Steps(next.get()), "-3,0:W>N -3,1:S>0");
    m->SetRoute(VXManager::RouteList{target, next});
    ASSERT_TRUE(m->SetRouteTarget(0));
    Take();
    m->UpdatePlayerCell(c30, In(c30, VXWest));
    // The handler selects target 1 in the middle of the update, so the rest belongs to the new
    // path: its first step, W>N, starts in this same cell at index 0.
    EXPECT_EQ(Take(), (Lines{"cell -3_0", "path -3_0 @4", "reached -3_0 0/2", "truck 0/2", "hide 1_0", "hide 0_0",
                             "hide -3_0", "show -3_0 W>N", "path -3_1 @0"}));
    EXPECT_EQ(m->RouteTarget(), next.get());
    EXPECT_EQ(m->RouteIndex(), 1);
}

TEST_F(NavigationEventsTest, WithoutARouteOnlyTheCellChangeIsReported) {
    enum class State { NeverSet, EmptyList, ListWithoutTarget, Cleared };
    for (State s : {State::NeverSet, State::EmptyList, State::ListWithoutTarget, State::Cleared}) {
        Engine::Reset();
        MakeRouteManager();
        Lay({"#####", "####4"}, 1, 1);
        c10 = Live(1, 0);
        m->OnCellChanged += Recorder("cell");
        m->OnPathUpdated += Recorder("path");
        if (s != State::NeverSet) {
            auto r = m->FindRouteToCell(-3, 0, VXAny, In(c10, VXNorth), VXDestination4, true);
            if (s == State::EmptyList) m->SetRoute(VXManager::RouteList{});
            if (s == State::ListWithoutTarget) {
                // Finding the route made it the target, and setting a list leaves the target
                // alone, so it has to be cleared first.
                m->ClearRoute();
                m->SetRoute(VXManager::RouteList{r});
            }
            if (s == State::Cleared) m->ClearRoute();
        }
        Events().clear();
        m->UpdatePlayerCell(c10, In(c10, VXNorth));
        EXPECT_EQ(Take(), (Lines{"cell 1_0"})) << static_cast<int>(s);
        // With either the cell or the waypoint missing, not even the cell change is reported.
        m->UpdatePlayerCell(nullptr, In(c10, VXNorth));
        m->UpdatePlayerCell(c10, nullptr);
        EXPECT_TRUE(Take().empty());
    }
}

TEST_F(NavigationEventsTest, CellChangeArgumentCarriesCellAndWaypoint) {
    Navigate();
    VXCell* seenCell = nullptr;
    TrafficWaypoint* seenWp = nullptr;
    m->OnCellChanged = QVTools::CallbackArg([&](const QVObject& arg) {
        // A failed assertion here leaves just the lambda; the null pointers then fail the checks
        // after the call.
        ASSERT_EQ(arg.Count(), 2u);
        seenCell = arg.At(0).As<Ref<VXCell>>().get();
        seenWp = arg.At(1).As<Ref<TrafficWaypoint>>().get();
    });
    m->UpdatePlayerCell(c10, In(c10, VXNorth));
    EXPECT_EQ(seenCell, c10);
    EXPECT_EQ(seenWp, In(c10, VXNorth));
}

TEST_F(NavigationEventsTest, RouteTargetFollowsTheRouteIndex) {
    MakeRouteManager();
    auto a = std::make_shared<RouteData>(1, 0, VXAny);
    auto b = std::make_shared<RouteData>(2, 0, VXAny);
    struct Case {
        int idx;
        bool ok;
    };
    EXPECT_FALSE(m->SetRouteTarget(0)) << "no route list";
    m->SetRoute(VXManager::RouteList{});
    EXPECT_FALSE(m->SetRouteTarget(0)) << "empty route list";

    m->SetRoute(VXManager::RouteList{a, b});
    EXPECT_EQ(m->RouteTarget(), nullptr) << "a list does not choose a target";
    // Refused indices follow accepted ones, so there is a target to preserve: 2 is past the end
    // and must leave b at index 1, while -1 and INT_MIN must leave a at index 0. The log line is
    // checked for negative indices.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{0, true}, Case{-1, false}, Case{INT_MIN, false}}) {
        const RouteData* beforeTarget = m->RouteTarget();
        const int beforeIndex = m->RouteIndex();
        LogCapture log;
        EXPECT_EQ(m->SetRouteTarget(c.idx), c.ok) << c.idx;
        if (c.ok) {
            EXPECT_EQ(m->RouteIndex(), c.idx);
            EXPECT_EQ(m->RouteTarget(), (c.idx == 0 ? a : b).get());
        } else {
            EXPECT_EQ(m->RouteTarget(), beforeTarget) << c.idx;
            EXPECT_EQ(m->RouteIndex(), beforeIndex) << c.idx;
        }
        if (c.idx < 0) {
            EXPECT_TRUE(log.Contains("VXManager: route index " + std::to_string(c.idx) + " refused"));
        }
    }

    // A single record, unlike a list, becomes the target at once, as index 0 of a list of one.
    m->SetRoute(b);
    EXPECT_EQ(m->RouteTarget(), b.get());
    EXPECT_EQ(m->RouteIndex(), 0);
    ASSERT_EQ(m->Route()->size(), 1u);
    m->SetRoute(VXManager::RouteList{a, b});
    EXPECT_EQ(m->RouteTarget(), b.get()) << "unchanged";
    // Moves the index off 0, so that the reset by ClearRoute can be seen.
    ASSERT_TRUE(m->SetRouteTarget(1));
    m->ClearRoute();
    EXPECT_EQ(m->RouteTarget(), nullptr);
    EXPECT_EQ(m->RouteIndex(), 0);
    ASSERT_NE(m->Route(), nullptr);
    EXPECT_TRUE(m->Route()->empty());
    // The typed empty pointer picks the single-record overload, which must give an empty list and
    // not a list holding a null.
    m->SetRoute(std::shared_ptr<RouteData>());
    EXPECT_EQ(m->RouteTarget(), nullptr);
    EXPECT_TRUE(m->Route()->empty()) << "no record is no route";
}

// Cells go live in the order 0, -1, 1, so the expected order cannot come from sorting by
// coordinate.
TEST_F(NavigationEventsTest, ArrowsHideOnEveryLiveCellInListOrder) {
    MakeRouteManager();
    Lay({"###"}, 1, 0);
    Live(0, 0);
    Live(-1, 0);
    Live(1, 0);
    m->HideDirectionArrows();
    EXPECT_EQ(Take(), (Lines{"hide 0_0", "hide -1_0", "hide 1_0"}));
}

}  // namespace
