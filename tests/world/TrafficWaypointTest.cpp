/*
 * Exercises waypoint graphs in three areas: the choice of a next waypoint, the bookkeeping of cars
 * and walkers registered at a waypoint, and the path search. Graphs are built from index pairs,
 * where a pair {a, b} adds a one-way link from waypoint a to waypoint b. Paths are compared as
 * lists of scene object names, so an expected route reads as w0, w3, w4. The engine is reset
 * around each test, and waypoint pointers must not be used past a reset.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "world/NPCAgent.h"
#include "world/SimpleTraffic.h"
#include "world/TrafficLogic.h"
#include "world/TrafficWaypoint.h"

namespace {

class TrafficWaypointTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    TrafficWaypoint* Make(const std::string& name) {
        return SceneObject::Create(name)->AddComponent<TrafficWaypoint>();
    }
    // n waypoints; links given as pairs of indices.
    std::vector<TrafficWaypoint*> Graph(int n, const std::vector<std::pair<int, int>>& links) {
        // Indices in links refer to creation order, so waypoint i is named "w" plus i and both
        // ends of a pair must be below n.
        std::vector<TrafficWaypoint*> w;
        for (int i = 0; i < n; ++i) w.push_back(Make("w" + std::to_string(i)));
        for (auto [a, b] : links) {
            auto& d = w[static_cast<std::size_t>(a)]->Destinations;
            // Destinations is optional and starts unset, so the first link out of a waypoint has
            // to create the list before appending. Links keep the order given, which the tie case
            // of the path search depends on.
            if (!d) d.emplace();
            d->emplace_back(w[static_cast<std::size_t>(b)]);
        }
        return w;
    }
    // No path and an empty path both come out as an empty vector; a null entry inside a path shows
    // as "none".
    static std::vector<std::string> Names(const std::optional<TrafficWaypoint::Array>& path) {
        std::vector<std::string> out;
        if (path)
            for (const auto& r : *path) out.push_back(r ? r->sceneObject().name : "none");
        return out;
    }
};

}  // namespace

TEST_F(TrafficWaypointTest, NextWaypointIsAnyDestinationOrNone) {
    TrafficWaypoint* w = Make("w");
    EXPECT_EQ(w->GetNextWaypoint(), nullptr);
    // An unset list and a list with no entries must both give null.
    w->Destinations.emplace();
    EXPECT_EQ(w->GetNextWaypoint(), nullptr);
    TrafficWaypoint* a = Make("a");
    w->Destinations->emplace_back(a);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w->GetNextWaypoint(), a);

    // Unfiltered and uniform: with a closed and an empty entry, all three come back.
    TrafficWaypoint* closed = Make("closed");
    closed->SpeedLimit = -1;
    w->Destinations->emplace_back(closed);
    w->Destinations->emplace_back(nullptr);
    // A fixed seed makes the draws repeatable, so the tolerance below can't fail by chance from
    // run to run.
    Random::InitState(7);
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        TrafficWaypoint* next = w->GetNextWaypoint();
        // Slot 2 takes whatever is neither a nor closed, which here means the null entry.
        ++counts[next == a ? 0 : next == closed ? 1 : 2];
    }
    // 3000 draws over three entries average 1000 each, with a standard deviation near 26, so 150
    // leaves wide room yet still catches a skipped or favoured entry.
    for (int c : counts) EXPECT_NEAR(c, 1000, 150);
}

TEST_F(TrafficWaypointTest, VehicleListsAddAndRemoveOneAtATime) {
    TrafficWaypoint* w = Make("w");
    EXPECT_EQ(w->GetPriorityVehicleCount(), 0);
    EXPECT_EQ(w->GetSimpleVehicleCount(), 0);
    auto* car = SceneObject::Create("car")->AddComponent<TrafficLogic>();
    auto* other = SceneObject::Create("other")->AddComponent<TrafficLogic>();
    w->AddPriorityVehicle(car);
    w->AddPriorityVehicle(car);  // no duplicate check
    EXPECT_EQ(w->GetPriorityVehicleCount(), 2);
    w->RemovePriorityVehicle(other);  // absent: nothing
    EXPECT_EQ(w->GetPriorityVehicleCount(), 2);
    // The car was added twice, so one removal must leave one entry.
    w->RemovePriorityVehicle(car);
    EXPECT_EQ(w->GetPriorityVehicleCount(), 1);

    auto* simple = SceneObject::Create("simple")->AddComponent<SimpleTraffic>();
    w->AddSimpleVehicle(simple);
    EXPECT_EQ(w->GetSimpleVehicleCount(), 1);
    w->RemoveSimpleVehicle(simple);
    // The second removal finds nothing and must leave the count at 0, not below.
    w->RemoveSimpleVehicle(simple);
    EXPECT_EQ(w->GetSimpleVehicleCount(), 0);

    auto* walker = SceneObject::Create("walker")->AddComponent<NPCAgent>();
    w->AddCharacter(walker);
    w->AddCharacter(walker);  // a set
    EXPECT_EQ(w->Characters().size(), 1u);
    w->RemoveCharacter(walker);
    EXPECT_TRUE(w->Characters().empty());
    EXPECT_FALSE(w->Connect());
    EXPECT_FALSE(w->Stop());
    w->SetStop(true);
    EXPECT_TRUE(w->Stop());
}

TEST_F(TrafficWaypointTest, FindPathTakesTheFewestLinks) {
    struct Case {
        const char* name;
        int n;
        std::vector<std::pair<int, int>> links;
        int start, end;
        std::vector<std::string> want;  // empty: none
    };
    const std::vector<Case> cases = {
        {"start is end", 2, {{0, 1}}, 0, 0, {}},
        {"direct", 2, {{0, 1}}, 0, 1, {"w0", "w1"}},
        {"unreachable", 3, {{0, 1}}, 0, 2, {}},
        {"against the links", 2, {{0, 1}}, 1, 0, {}},
        {"shorter of two, listed second", 5, {{0, 1}, {1, 2}, {2, 4}, {0, 3}, {3, 4}}, 0, 4, {"w0", "w3", "w4"}},
        {"shortcut wins", 5, {{0, 1}, {1, 2}, {2, 4}, {0, 4}}, 0, 4, {"w0", "w4"}},
        {"ties go to the first link", 4, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}, 0, 3, {"w0", "w1", "w3"}},
        {"loop back to start", 3, {{0, 1}, {1, 0}, {1, 2}}, 0, 2, {"w0", "w1", "w2"}},
        {"loop without the end", 4, {{0, 1}, {1, 2}, {2, 0}}, 0, 3, {}},
        {"self loop", 2, {{0, 0}, {0, 1}}, 0, 1, {"w0", "w1"}},
    };
    for (const Case& c : cases) {
        // Each case rebuilds its graph from scratch, so names such as w0 refer only to this case's
        // waypoints.
        Engine::Reset();
        std::vector<TrafficWaypoint*> w = Graph(c.n, c.links);
        EXPECT_EQ(
            Names(TrafficWaypoint::FindPath(w[static_cast<std::size_t>(c.start)], w[static_cast<std::size_t>(c.end)])),
            c.want)
            << c.name;
    }
}

TEST_F(TrafficWaypointTest, FindPathSkipsEmptyLinksAndNoneEnds) {
    std::vector<TrafficWaypoint*> w = Graph(2, {});
    // The null link comes first, so the search must step over it and still reach w1.
    w[0]->Destinations = TrafficWaypoint::Array{nullptr, w[1]};
    EXPECT_EQ(Names(TrafficWaypoint::FindPath(w[0], w[1])), (std::vector<std::string>{"w0", "w1"}));
    EXPECT_FALSE(TrafficWaypoint::FindPath(w[0], nullptr));
    EXPECT_FALSE(TrafficWaypoint::FindPath(nullptr, w[1]));
}

// A chain of 60 diamonds has 2^60 shortest paths; the search must still end at once, on a
// graph where every waypoint also links back to the start.
TEST_F(TrafficWaypointTest, FindPathEndsOnGraphsFullOfForksAndLoops) {
    // Sixty forks in a row rule out listing paths one by one; the search has to avoid expanding a
    // waypoint again for each route that reaches it.
    constexpr int kDiamonds = 60;
    std::vector<std::pair<int, int>> links;
    // Node 3k is a fork to 3k+1 and 3k+2, which both lead to 3k+3.
    for (int k = 0; k < kDiamonds; ++k) {
        links.push_back({3 * k, 3 * k + 1});
        links.push_back({3 * k, 3 * k + 2});
        links.push_back({3 * k + 1, 3 * k + 3});
        links.push_back({3 * k + 2, 3 * k + 3});
    }
    // Indices run from 0 to 181: 180 closes the last diamond, and 181 has no links in or out.
    const int n = 3 * kDiamonds + 2;  // the last one is unreachable
    for (int i = 1; i < n - 1; ++i) links.push_back({i, 0});
    std::vector<TrafficWaypoint*> w = Graph(n, links);
    auto path = TrafficWaypoint::FindPath(w[0], w[static_cast<std::size_t>(3 * kDiamonds)]);
    ASSERT_TRUE(path);
    // Each diamond costs two links, so 60 of them take 120 links and the path holds 121 waypoints,
    // both ends included.
    EXPECT_EQ(path->size(), static_cast<std::size_t>(2 * kDiamonds + 1));
    EXPECT_EQ(path->front().get(), w[0]);
    EXPECT_EQ(path->back().get(), w[static_cast<std::size_t>(3 * kDiamonds)]);
    // With no route to find, the search must run out of reachable waypoints and stop despite the
    // links back to the start.
    EXPECT_FALSE(TrafficWaypoint::FindPath(w[0], w.back()));
}
