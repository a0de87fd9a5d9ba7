/*
 * Checks the tour that VXManager::BuildRoute walks over a small map drawn as text rows, and two
 * steps it can be tested by, GetNextRouteCell and FindCellExit. Spawn lays the map, makes cell 0_0
 * live and sets the spawn waypoint, which must all be done before BuildRoute. The walk then goes
 * from cell to cell and keeps a target where it meets a destination far enough from the last one.
 * On a ring there is one way on, so keys and path lengths can be counted by hand; where there is a
 * choice, the tests set the random seed.
 */
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "RouteTestSupport.h"
#include "platform/engine/Random.h"

using namespace route_test;

namespace {

// A ring of fourteen places round a block; the walk has one move everywhere. Clockwise from the
// spawn corner (0, 0): (-1, 0) is the walk's first cell, (-2, 0) its second, (-4, -2) its sixth,
// (-2, -3) its ninth, (0, 0) again its fourteenth.
const std::vector<std::string> kRing{"##4##", "#   #", "#   4", "##4##"};

class RouteTourTest : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        // A fixed seed keeps the random picks the same from run to run.
        Random::InitState(7);
    }
    // The spawn cell live, the spawn lane one node into it (behind its first entry lane).
    VXCell* Spawn(const std::vector<std::string>& rows, VXDirection entered, std::vector<const Template*> extra = {}) {
        // The first character of the first row is cell (0, 0); columns run to lower x and rows to
        // lower y, so column 2 of row 0 is cell -2_0. The side in entered decides which lane the
        // walk starts on and so the side it leaves by. Tests with several cases call Engine::Reset
        // first, because this makes a new manager.
        MakeRouteManager(std::move(extra));
        Lay(rows, 0, 0);
        VXCell* spawn = Live(0, 0);
        m->SpawnCell = "0_0";
        VXManagerRouteAccess::SetSpawnWaypoint(*m, Mid(spawn, entered));
        return spawn;
    }
    // Keeps the visiting order and any duplicates, since a tour may come to one cell twice. A null
    // route also gives an empty list, so a test that must tell the two apart checks the pointer
    // itself.
    static std::vector<std::string> Keys(const VXManager::RouteList* route) {
        std::vector<std::string> keys;
        if (route)
            for (const auto& r : *route) keys.push_back(r->key);
        return keys;
    }
};

TEST_F(RouteTourTest, DestinationsAreAtLeastTheDistanceApart) {
    struct Case {
        int count, distance;
        std::vector<std::string> keys;
        std::vector<std::size_t> steps;  // per target: its path's step count
    };
    // Traced for {4, 3}: -2_0 comes after 2 moves and is too near, -4_-2 comes after 6, -2_-3
    // after 9, -2_0 again after 16 and -4_-2 after 20. The gaps are 6, 3, 7 and 4 moves, and a
    // path also holds its starting cell, hence 7, 4, 8 and 5 steps.
    const Case cases[] = {
        {2, 3, {"-4_-2", "-2_-3"}, {7, 4}},
        {2, 0, {"-2_0", "-4_-2"}, {3, 5}},
        {2, 1, {"-2_0", "-4_-2"}, {3, 5}},
        {4, 3, {"-4_-2", "-2_-3", "-2_0", "-4_-2"}, {7, 4, 8, 5}},
        {1, 14, {"-2_0"}, {17}},  // tested from the fourteenth cell on
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Spawn(kRing, VXSouth);
        LogCapture log;
        m->BuildRoute(c.count, VXDestination4, c.distance);
        const VXManager::RouteList* route = m->Route();
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(Keys(route), c.keys) << c.count << " at " << c.distance;
        ASSERT_EQ(route->size(), c.steps.size());
        EXPECT_EQ(m->RouteTarget(), nullptr) << "the target is chosen later";
        EXPECT_EQ(m->RouteIndex(), 0);
        // Visit counts steer the choice of the next cell, so none may be left over for a later
        // build.
        EXPECT_TRUE(VXManagerRouteAccess::RouteVisited(*m).empty());
        EXPECT_TRUE(log.Contains("VXManager: Target:"));
        std::string previous = "0_0";
        for (std::size_t i = 0; i < route->size(); ++i) {
            const RouteData& t = *(*route)[i];
            EXPECT_EQ(t.path.size(), c.steps[i]) << i << ": " << Steps(&t);
            ExpectConnected(t.path, false);
            EXPECT_EQ(t.path.front()->key, previous) << "each path starts where the last one ended";
            EXPECT_EQ(t.path.back()->key, t.key);
            EXPECT_EQ(t.type, VXDestination4);
            // Compares pointers: the target refers to the map's own record, not to a copy of it.
            EXPECT_EQ(t.celldata.get(), &Record(t.x, t.y));
            // Steps less one are the moves between two targets. A gap equal to the distance is
            // enough, as the 3 moves from -4_-2 to -2_-3 show.
            if (i > 0) {
                EXPECT_GE(static_cast<int>(t.path.size()) - 1, c.distance);
            }
            previous = t.key;
        }
    }
}

TEST_F(RouteTourTest, FirstStepsLeaveTheSpawnCellByItsLane) {
    Spawn(kRing, VXSouth);
    m->BuildRoute(1, VXDestination4, 0);
    ASSERT_EQ(Keys(m->Route()), (std::vector<std::string>{"-2_0"}));
    // A step reads cell:entry>exit. Leaving by the East lowers x by one and enters the next cell
    // by its West side; the last step has exit 0 because the path ends there.
    EXPECT_EQ(Steps(m->Route()->front().get()), "0,0:S>E -1,0:W>E -2,0:W>0");
}

// A node entered again is the same record; a target is a copy with its own steps.
TEST_F(RouteTourTest, TargetsKeepTheirOwnStepsWhenTheirNodeIsVisitedAgain) {
    Spawn(kRing, VXSouth);
    m->BuildRoute(4, VXDestination4, 3);
    const VXManager::RouteList& route = *m->Route();
    ASSERT_EQ(route.size(), 4u);
    // Both are cell -4_-2, met on the first and on the second lap. With one shared record the
    // second visit would overwrite the first path and its count.
    ASSERT_EQ(route[0]->key, route[3]->key);
    EXPECT_NE(route[0], route[3]);
    EXPECT_EQ(Steps(route[0].get()), "0,0:S>E -1,0:W>E -2,0:W>E -3,0:W>E -4,0:W>S -4,-1:N>S -4,-2:N>0");
    EXPECT_EQ(Steps(route[3].get()), "-2,0:W>E -3,0:W>E -4,0:W>S -4,-1:N>S -4,-2:N>0");
    EXPECT_EQ(route[0]->visitcount, 1);
    EXPECT_EQ(route[3]->visitcount, 2);
    // The target learns its exit when the walk goes on, while the last step of its own path still
    // shows exit 0.
    EXPECT_EQ(route[0]->exit, VXSouth) << "the side the walk left the target by";
    EXPECT_NE(route[1]->path.front(), route[0]->path.back()) << "consecutive paths share no step";
}

TEST_F(RouteTourTest, WalksThatCannotGoOnEndWithWhatTheyHave) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int count, distance;
        std::vector<std::string> keys;
        std::string warning;
    };
    // The dead end lies one cell behind the first destination, so one target of the three asked
    // for is kept. A ring without destinations has no natural end, so only the limit on moves
    // stops that walk.
    const Case cases[] = {
        {"dead end", {"##4#"}, 3, 0, {"-2_0"}, "VXManager: BuildRoute ends at a dead end in -3_0"},
        {"no destination on the ring",
         {"#####", "#   #", "#   #", "#####"},
         1,
         0,
         {},
         "VXManager: BuildRoute stops after 480 moves with 0 destinations"},
        {"negative distance", kRing, 2, -1, {}, "VXManager: BuildRoute with a negative distance -1"},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        // In the one-row map the spawn cell has a road to the East only, so the lane that comes in
        // there must also go out there.
        Spawn(c.rows, c.rows.size() == 1 ? VXEast : VXSouth);
        LogCapture log;
        m->BuildRoute(c.count, VXDestination4, c.distance);
        EXPECT_EQ(Keys(m->Route()), c.keys) << c.name;
        EXPECT_TRUE(log.Contains(c.warning)) << c.name;
        EXPECT_TRUE(VXManagerRouteAccess::RouteVisited(*m).empty());
    }
}

TEST_F(RouteTourTest, LongSpacingFarBeyondOneLapStillEnds) {
    // The only destination comes up once in a lap of 14 moves. Seven laps make 98 moves, short of
    // 100, so the next target waits for the eighth: 112 moves, or 113 steps with the start.
    Spawn({"##4##", "#   #", "#   #", "#####"}, VXSouth);
    m->BuildRoute(3, VXDestination4, 100);
    ASSERT_EQ(Keys(m->Route()), (std::vector<std::string>{"-2_0", "-2_0", "-2_0"}));
    EXPECT_EQ((*m->Route())[1]->path.size(), 113u) << "eight laps of fourteen moves";
    EXPECT_EQ((*m->Route())[2]->path.size(), 113u);
}

TEST_F(RouteTourTest, SpawnWithoutAWayOutGivesNoTour) {
    // Four ways to lose the first move. The outcome is the same for all of them: an empty route
    // rather than a null one, and one common warning.
    enum class Fault { NoExitLane, NoRecordBeyond, NoSpawnRecord, NoSpawnLane };
    for (Fault f : {Fault::NoExitLane, Fault::NoRecordBeyond, Fault::NoSpawnRecord, Fault::NoSpawnLane}) {
        Engine::Reset();
        if (f == Fault::NoRecordBeyond) {
            // The spawn lane leaves by the East, where the map has no place.
            MakeRouteManager();
            Cells().GetOrAdd("0_0", StandardId(VXEast));
            VXCell* spawn = Live(0, 0);
            m->SpawnCell = "0_0";
            VXManagerRouteAccess::SetSpawnWaypoint(*m, Mid(spawn, VXEast));
        } else {
            VXCell* spawn = Spawn(kRing, VXSouth);
            if (f == Fault::NoExitLane)
                VXManagerRouteAccess::SetSpawnWaypoint(
                    *m, SceneObject::Create("stray", &spawn->Transf())->AddComponent<TrafficWaypoint>());
            if (f == Fault::NoSpawnRecord) m->SpawnCell = "9_9";
            if (f == Fault::NoSpawnLane) VXManagerRouteAccess::SetSpawnWaypoint(*m, nullptr);
        }
        LogCapture log;
        m->BuildRoute(1, VXDestination4, 0);
        ASSERT_NE(m->Route(), nullptr) << static_cast<int>(f);
        EXPECT_TRUE(m->Route()->empty()) << static_cast<int>(f);
        EXPECT_TRUE(log.Contains("VXManager: BuildRoute finds no way out of the spawn cell")) << static_cast<int>(f);
    }
}

// From a crossroads entered from the South the walk may go North, West or East.
TEST_F(RouteTourTest, NextCellIsPickedAmongTheLeastVisitedOnly) {
    MakeRouteManager();
    // The first character lies at (1, 1), which puts the crossroads at (0, 0).
    Lay({" # ", "###", " # "}, 1, 1);
    VXCell* crossing = m->Prefabs().at(StandardId(VXAny))->Prototype().GetComponent<VXCell>();
    auto& visited = VXManagerRouteAccess::RouteVisited(*m);

    std::set<std::string> picked;
    // With the counts cleared for each seed the three ways on are equal, so forty seeds should
    // turn up all of them.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        visited.clear();
        Random::InitState(seed);
        auto from = std::make_shared<RouteData>(0, 0, VXSouth);
        auto next = m->GetNextRouteCell(from, crossing);
        ASSERT_NE(next, nullptr);
        picked.insert(next->RouteKey());
        EXPECT_EQ(next->visitcount, 1);
        EXPECT_EQ(from->exit, VXSides::Facing(next->entry));
        EXPECT_EQ(m->GetRouteData(next->x, next->y, next->entry), next) << "stored: the same node again";
        EXPECT_EQ(next->celldata.get(), &Record(next->x, next->y));
    }
    EXPECT_EQ(picked, (std::set<std::string>{"0_1_VXSouth", "1_0_VXEast", "-1_0_VXWest"})) << "never back South";

    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        visited.clear();
        // North and West start with three visits and East with none, which leaves one candidate
        // whatever the seed.
        for (auto [x, y, side] : {std::tuple{0, 1, VXSouth}, std::tuple{1, 0, VXEast}}) {
            auto node = m->GetRouteData(x, y, side);
            node->visitcount = 3;
            visited.emplace(node->RouteKey(), node);
        }
        Random::InitState(seed);
        auto next = m->GetNextRouteCell(std::make_shared<RouteData>(0, 0, VXSouth), crossing);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->key, "-1_0") << "the one move made least";
    }
    // A template cell with no move out of its entry side: a dead end.
    VXCell* deadEnd = m->Prefabs().at(StandardId(VXSouth))->Prototype().GetComponent<VXCell>();
    EXPECT_EQ(m->GetNextRouteCell(std::make_shared<RouteData>(0, 0, VXSouth), deadEnd), nullptr);
}

TEST_F(RouteTourTest, CellExitFollowsTheLaneToItsExit) {
    VXCell* spawn = Spawn(kRing, VXSouth);  // roads South and East
    struct Case {
        const char* name;
        TrafficWaypoint* wp;
        VXDirection want;  // VXNone: not found
    };
    TrafficWaypoint* stray = SceneObject::Create("stray", &spawn->Transf())->AddComponent<TrafficWaypoint>();
    const Case cases[] = {
        {"entry lane", In(spawn, VXSouth), VXEast},
        {"inside", Mid(spawn, VXEast), VXSouth},
        {"the exit itself", Lane(spawn, "Out E"), VXEast},
        {"unlinked", stray, VXNone},
        {"none", nullptr, VXNone},
    };
    for (const Case& c : cases) {
        const VXRoadData* found = m->FindCellExit(c.wp, spawn);
        EXPECT_EQ(found ? found->direction : VXNone, c.want) << c.name;
        if (found) {
            // The result must carry the exit waypoint itself, not only the right side.
            EXPECT_EQ(found->waypoint.get(), Lane(spawn, "Out " + SideLetters(c.want)));
        }
    }
    EXPECT_EQ(m->FindCellExit(In(spawn, VXSouth), nullptr), nullptr);
}

}  // namespace
