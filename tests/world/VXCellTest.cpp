/*
 * Checks how one map cell sits on the grid, joins its lanes to a neighbour's, asks for missing
 * neighbours and gives itself up, and how its props, pedestrians and route arrows follow the
 * player. Most tests place a cell from a small template and then either call it directly or move
 * the player and let frames run. Timed checks depend on their order, since a cell, slot or wait
 * carries over from one step to the next. Tests of streaming need a manager holding a template
 * whose facing side fits before the cell can ask for anything.
 */
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/QVTools.h"
#include "world/VX4LineRTIntersection.h"
#include "world/VXAsset.h"
#include "world/VXCustomOriginCell.h"
#include "world/VXDestination.h"
#include "world/VXIntersection.h"
#include "world/VXNPCMovement.h"
#include "world/VXNPCTarget.h"
#include "world/VXOverpassIntersection.h"
#include "world/VXRTIntersection.h"
#include "world/VXRoundabout.h"
#include "WorldTestSupport.h"

namespace {

// The braces give the lanes per side in the order North, South, West, East, and the number before
// them is the prefab id. So {1, 0, 1, 0} is one lane to the North and one to the West. A side with
// 0 is no road side and gets no neighbour.
const Template kNorthSouth2 = MakeTestCell("NS2", 1, {2, 2, 0, 0});
const Template kNorthWest = MakeTestCell("NW", 2, {1, 0, 1, 0});
const Template kCross = MakeTestCell("Cross", 3, {1, 1, 1, 1});
const Template kNorthSouth = MakeTestCell("NS", 4, {1, 1, 0, 0});
const Template kNoRoad = MakeTestCell("Field", 5, {0, 0, 0, 0});
const Template kSouthOnly = MakeTestCell("S", 6, {0, 1, 0, 0});

// The template argument picks the cell class to build. This one has the same lanes as the plain
// North-South cell, so a test using it differs only in where distances are measured from.
const Template kOffsetNorthSouth = MakeTestCell<VXCustomOriginCell>("NSOffset", 7, {1, 1, 0, 0});

const Template kPedestrian("Walker", [](SceneObject& root) { root.AddComponent<VXNPCMovement>(); });

const Template kLeftArrow("ArrowLeft", [](SceneObject&) {});
const Template kRightArrow("ArrowRight", [](SceneObject&) {});
const Template kStraightArrow("ArrowStraight", [](SceneObject&) {});

// Compares squared lengths, so two points count as equal when they are less than 0.001 units
// apart.
bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-6f; }

// The object starts inactive, so a test that later finds it active knows that the code under test
// switched it on.
SceneObject* Hidden(const char* name, Transform* parent) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->SetActive(false);
    return o;
}

}  // namespace

class VXCellTest : public WorldTest {};

// Cells showing route arrows, with the manager's three arrow templates.
class VXCellArrowTest : public WorldTest {
protected:
    // The base set-up runs first, then the manager is made. The second list holds the arrow
    // templates in the order left, right, straight.
    void SetUp() override {
        WorldTest::SetUp();
        MakeManager({&kNorthSouth}, {&kLeftArrow, &kRightArrow, &kStraightArrow});
    }
    template <class Cell>
    static Cell* Make(VXDirection sides) {
        // Builds the cell directly on a new object rather than through a template, so any cell
        // class can be used. Its sides have to be set by hand before an arrow is asked for.
        auto* c = SceneObject::Create("Cell")->AddComponent<Cell>();
        c->SetExits(sides);
        return c;
    }
    // Fails for a null arrow even when the cell's active arrow is null too, so "nothing shown"
    // can't pass as a match.
    static bool OnlyShown(VXCell* c, SceneObject* arrow) {
        return c->ActiveDirectionArrow() == arrow && arrow && arrow->activeSelf();
    }
};

TEST_F(VXCellTest, GridPositionsAndKeys) {
    struct Case {
        int x, y, ox, oy, alt;
        Vector3 want;
        const char* key;
    };
    // The y index runs along world x and the x index along world z, 108 units per cell, both
    // counted from the origin cell. For (-172, -138) with origin (-170, -140), world x is 2 * 108
    // = 216 and world z is -2 * 108 = -216. The key uses the plain indices and ignores the origin.
    // The last row's 216000000 is exactly representable as a float, so the tight comparison still
    // holds.
    const Case cases[] = {
        {3, -2, 0, 0, 5, {-216, 5, 324}, "3_-2"},
        {0, 0, 0, 0, 0, {0, 0, 0}, "0_0"},
        {0, 1, 0, 0, 0, {108, 0, 0}, "0_1"},  // North is +x
        {1, 0, 0, 0, 0, {0, 0, 108}, "1_0"},  // West is +z
        {4, -2, 3, -2, 7, {0, 7, 108}, "4_-2"},
        {-172, -138, -170, -140, 0, {216, 0, -216}, "-172_-138"},
        {1000000, -1000000, -1000000, 1000000, 0, {-216000000.0f, 0, 216000000.0f}, "1000000_-1000000"},
    };
    for (const Case& c : cases) {
        VXCell* cell = Place(kNorthSouth, 0, 0);
        cell->Initialize(c.x, c.y, c.ox, c.oy, c.alt, 9, nullptr);
        EXPECT_TRUE(Near(cell->Transf().position(), c.want)) << c.key;
        EXPECT_EQ(cell->GetKey(), c.key);
        EXPECT_EQ(cell->X(), c.x);
        EXPECT_EQ(cell->Y(), c.y);
        EXPECT_EQ(cell->Altitude(), c.alt);
        EXPECT_EQ(cell->RandomSeed(), 9u);
    }
    // A new origin re-places the cell.
    VXCell* cell = Place(kNorthSouth, 4, -2, 3);
    // Cell (4, -2) is one step in x from the new origin (3, -2), which gives z = 108 and x = 0.
    // The altitude of 3 must survive the move.
    cell->ResetOrigin(3, -2);
    EXPECT_TRUE(Near(cell->Transf().position(), {0, 3, 108}));
}

TEST_F(VXCellTest, SpawnIdPacksSignsAndMagnitudes) {
    struct Case {
        int x, y, id;
    };
    // The rows fit |x| * 1024 + |y| * 4, plus 2 when x is negative and 1 when y is negative. For
    // (-3, 2) that is 3072 + 8 + 2 = 3082, and for (3, -2) it is 3072 + 8 + 1 = 3081. The sign
    // bits keep mirrored cells from sharing an id.
    const Case cases[] = {{-3, 2, 3082}, {3, -2, 3081},  {0, 0, 0},    {0, -1, 5},
                          {-1, 0, 1026}, {-1, -1, 1031}, {5, 7, 5148}, {1000000, 1000000, 1028000000}};
    for (const Case& c : cases) EXPECT_EQ(VXCell::SpawnId(c.x, c.y), c.id) << c.x << "," << c.y;
    // Far off the grid the packing wraps rather than overflowing.
    (void)VXCell::SpawnId(INT_MIN, INT_MIN);
}

TEST_F(VXCellTest, NeighbourPlacesAcrossEachSide) {
    struct Case {
        VXDirection side;
        int nx, ny;
    };
    // North and South change y by +1 and -1, West and East change x by +1 and -1, so West is the
    // increasing side.
    const Case cases[] = {{VXNorth, 3, 3}, {VXSouth, 3, 1}, {VXWest, 4, 2}, {VXEast, 2, 2}};
    for (const Case& c : cases) {
        int nx = 0, ny = 0;
        ASSERT_TRUE(VXCell::NeighborPlace(3, 2, c.side, nx, ny));
        EXPECT_EQ(nx, c.nx);
        EXPECT_EQ(ny, c.ny);
    }
    int nx = 0, ny = 0;
    // A step needs exactly one side, so a combined direction is refused. The next two calls would
    // step past INT_MAX and INT_MIN, and these must return false instead of wrapping to a place at
    // the other end of the grid.
    EXPECT_FALSE(VXCell::NeighborPlace(3, 2, VXNorth | VXWest, nx, ny));
    EXPECT_FALSE(VXCell::NeighborPlace(3, INT_MAX, VXNorth, nx, ny));
    EXPECT_FALSE(VXCell::NeighborPlace(INT_MIN, 0, VXEast, nx, ny));
}

TEST_F(VXCellTest, JoiningLeadsExitLaneIIntoTheFacingEntryLaneIAndClearingOpensIt) {
    VXCell* a = Place(kNorthSouth2, 0, 0);
    VXCell* b = Place(kNorthSouth2, 0, 1);
    // Each call joins one way only: the first leads a's North exits into b's South entries, the
    // second leads b's South exits back into a's North entries. Both are needed for traffic in
    // both directions.
    a->SetNorth(b);
    b->SetSouth(a);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& out = a->TrafficNorthExits()[i]->Destinations;
        ASSERT_TRUE(out);
        ASSERT_EQ(out->size(), 1u);
        EXPECT_EQ((*out)[0].get(), b->TrafficSouthEntries()[i].get());
        const auto& back = b->TrafficSouthExits()[i]->Destinations;
        ASSERT_TRUE(back && back->size() == 1);
        EXPECT_EQ((*back)[0].get(), a->TrafficNorthEntries()[i].get());
    }
    // Lanes run both ways across the border.
    auto path = TrafficWaypoint::FindPath(a->TrafficSouthEntries()[1].get(), b->TrafficNorthExits()[1].get());
    ASSERT_TRUE(path);
    // The four points are a's South entry, a's North exit, b's South entry and b's North exit, all
    // of lane 1.
    EXPECT_EQ(path->size(), 4u);

    // Clearing removes the destination list itself rather than leaving an empty one, and with it
    // the only step across the border, so the same search now finds no path.
    a->SetNorth(nullptr);
    EXPECT_EQ(a->North(), nullptr);
    for (const auto& e : a->TrafficNorthExits()) EXPECT_FALSE(e->Destinations);
    EXPECT_FALSE(TrafficWaypoint::FindPath(a->TrafficSouthEntries()[1].get(), b->TrafficNorthExits()[1].get()));
}

TEST_F(VXCellTest, JoiningANeighbourWithFewerFacingLanesLeavesTheExtraLanesLeadingNowhere) {
    VXCell* a = Place(kNorthSouth2, 0, 0);
    VXCell* b = Place(kNorthSouth, 0, 1);
    a->SetNorth(b);
    EXPECT_EQ((*a->TrafficNorthExits()[0]->Destinations)[0].get(), b->TrafficSouthEntries()[0].get());
    // Lane 1 has no partner in the one-lane neighbour. Its list still exists and holds a single
    // null, unlike a cleared exit, which has no list. Code that follows an exit has to cope with
    // both forms.
    const auto& extra = a->TrafficNorthExits()[1]->Destinations;
    ASSERT_TRUE(extra && extra->size() == 1);
    EXPECT_EQ((*extra)[0].get(), nullptr);
}

TEST_F(VXCellTest, ResetUnlinksFromNeighboursAndKeepsOneElementArrays) {
    VXCell* a = Place(kNorthSouth2, 0, 0);
    VXCell* b = Place(kNorthSouth2, 0, 1, 4);
    a->SetNorth(b);
    b->SetSouth(a);
    // Gives the cell something in every piece of state that the reset must clear: a destination
    // holding a prop, the same prop in the asset list, and the destinations switched on.
    auto* dest = SceneObject::Create("Dest", &b->Transf())->AddComponent<VXDestination>();
    b->Destinations.emplace_back(dest);
    auto* prop = SceneObject::Create("Prop")->AddComponent<VXAsset>();
    dest->Asset = prop;
    b->AddAsset(prop);
    b->SetEnableDestinations(true);

    b->Reset();
    EXPECT_EQ(b->South(), nullptr);
    EXPECT_EQ(a->North(), nullptr);
    for (const auto& e : a->TrafficNorthExits()) EXPECT_FALSE(e->Destinations);  // opened by the neighbour's reset
    // The two sides of the border end up different. The neighbour's exits lose their lists, while
    // the reset cell's joined exits keep one-element lists with the pointer emptied. Its North
    // exits were never joined, so they still have no list.
    for (const auto& e : b->TrafficSouthExits()) {
        ASSERT_TRUE(e->Destinations);
        ASSERT_EQ(e->Destinations->size(), 1u);
        EXPECT_EQ((*e->Destinations)[0].get(), nullptr);
    }
    for (const auto& e : b->TrafficNorthExits()) EXPECT_FALSE(e->Destinations);
    EXPECT_EQ(b->X(), 0);
    EXPECT_EQ(b->Y(), 0);
    EXPECT_EQ(b->Altitude(), 0);
    EXPECT_TRUE(b->Assets().empty());
    EXPECT_FALSE(dest->Asset);
    // A reset cell counts as loading again, just like a freshly placed one, until a later request
    // finds no side missing.
    EXPECT_TRUE(b->IsLoading());
    EXPECT_FALSE(b->EnableDestinations());
}

TEST_F(VXCellTest, LaneListingsSkipEmptySlotsAndRecycleRecords) {
    VXCell* c = Place(kNorthWest, 0, 0);
    auto* a = SceneObject::Create("a")->AddComponent<TrafficWaypoint>();
    auto* b = SceneObject::Create("b")->AddComponent<TrafficWaypoint>();
    auto* w = SceneObject::Create("c")->AddComponent<TrafficWaypoint>();
    // The gap in the middle shows that the listing goes on past an empty slot: both a and b come
    // out, in slot order.
    c->SetTrafficEntries(VXNorth, {a, nullptr, b});
    c->SetTrafficEntries(VXWest, {w});
    c->SetTrafficEntries(VXSouth, {w});  // not a road side: not listed
    VXRoadDataList res, cache;
    c->GetAllTrafficEntries(res, cache);
    ASSERT_EQ(res.size(), 3u);
    EXPECT_EQ(res[0]->direction, VXNorth);
    EXPECT_EQ(res[0]->waypoint.get(), a);
    EXPECT_EQ(res[1]->direction, VXNorth);
    EXPECT_EQ(res[1]->waypoint.get(), b);
    EXPECT_EQ(res[2]->direction, VXWest);
    EXPECT_EQ(res[2]->waypoint.get(), w);
    // The array length stops at the gap and comes to 1 although b follows it, so it can't be used
    // as a loop bound for finding all lanes.
    EXPECT_EQ(QVTools::GetArrayLength(c->TrafficNorthEntries()), 1);

    // Remembers the record addresses of the first listing. The second listing needs two of those
    // three, so one must be left in the cache and none may be newly made.
    std::vector<const VXRoadData*> first;
    for (const auto& r : res) first.push_back(r.get());
    c->GetAllTrafficExits(res, cache);  // one North and one West exit
    EXPECT_EQ(res.size(), 2u);
    EXPECT_EQ(cache.size(), 1u);
    for (const auto& r : res) EXPECT_NE(std::find(first.begin(), first.end(), r.get()), first.end());
    EXPECT_TRUE(c->IsNorthExit(res[0]->waypoint.get()));
    EXPECT_TRUE(c->IsWestExit(res[1]->waypoint.get()));
    EXPECT_TRUE(c->IsNorthEntry(b));
    EXPECT_FALSE(c->IsNorthEntry(w));
}

// Each side's entry and exit test sees that side's lanes and no other's.
TEST_F(VXCellTest, EachSidesLaneTestSeesOnlyThatSidesLanes) {
    VXCell* c = Place(kCross, 0, 0);
    const VXDirection sides[] = {VXNorth, VXSouth, VXWest, VXEast};
    TrafficWaypoint* entry[4];
    TrafficWaypoint* exit[4];
    for (int i = 0; i < 4; ++i) {
        entry[i] = SceneObject::Create("in")->AddComponent<TrafficWaypoint>();
        exit[i] = SceneObject::Create("out")->AddComponent<TrafficWaypoint>();
        c->SetTrafficEntries(sides[i], {entry[i]});
        c->SetTrafficExits(sides[i], {exit[i]});
    }
    using Test = bool (VXCell::*)(const TrafficWaypoint*) const;
    // Pairs each side with its own two tests, so a test wired to another side's lanes fails for
    // both sides involved.
    const struct {
        VXDirection side;
        Test isEntry, isExit;
    } tests[] = {
        {VXNorth, &VXCell::IsNorthEntry, &VXCell::IsNorthExit},
        {VXSouth, &VXCell::IsSouthEntry, &VXCell::IsSouthExit},
        {VXWest, &VXCell::IsWestEntry, &VXCell::IsWestExit},
        {VXEast, &VXCell::IsEastEntry, &VXCell::IsEastExit},
    };
    for (const auto& t : tests) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::to_string(t.side) + " asked about the lanes of " + std::to_string(sides[i]));
            EXPECT_EQ((c->*t.isEntry)(entry[i]), sides[i] == t.side);
            EXPECT_EQ((c->*t.isExit)(exit[i]), sides[i] == t.side);
            EXPECT_FALSE((c->*t.isEntry)(exit[i])) << "an exit is no entry";
            EXPECT_FALSE((c->*t.isExit)(entry[i])) << "an entry is no exit";
        }
        // Null must not match, even though a lane array may hold empty slots.
        EXPECT_FALSE((c->*t.isEntry)(nullptr));
    }
}

TEST_F(VXCellTest, SpawnNeighboursAsksForTheNearestMissingSideFirst) {
    VXManager* m = MakeManager({&kNorthWest, &kCross});
    // This cell is placed by the test and not fetched from the manager, so it isn't among the
    // manager's visible cells. That is why the count at the end is 2, for the North and West
    // neighbours alone.
    VXCell* c = Place(kNorthWest, 0, 0);
    // Exactly between the North (108, 0) and West (0, 108) neighbour positions: North wins.
    ASSERT_TRUE(c->SpawnNeighbours({54, 0, 54}));
    ASSERT_NE(c->North(), nullptr);
    EXPECT_EQ(c->West(), nullptr);
    EXPECT_EQ(c->North()->GetKey(), "0_1");
    EXPECT_EQ(c->North()->South(), c);
    EXPECT_EQ(c->North()->PrefabId, 3);  // only the crossroads has a road on its South side
    EXPECT_TRUE(c->IsLoading());         // West still missing
    EXPECT_TRUE(m->IsCellVisible("0_1"));

    // One call asks for one neighbour at most. North is now set, so the same position leads to
    // West, and with no side missing the loading state ends.
    ASSERT_TRUE(c->SpawnNeighbours({54, 0, 54}));
    ASSERT_NE(c->West(), nullptr);
    EXPECT_EQ(c->West()->GetKey(), "1_0");
    EXPECT_EQ(c->West()->East(), c);
    EXPECT_FALSE(c->IsLoading());

    ASSERT_TRUE(c->SpawnNeighbours({54, 0, 54}));  // nothing missing: nothing asked
    EXPECT_FALSE(c->IsLoading());
    EXPECT_EQ(m->VisibleCells().size(), 2u);
}

TEST_F(VXCellTest, SpawnNeighboursPrefersTheStrictlyNearerSide) {
    struct Case {
        Vector3 player;
        VXDirection first;
    };
    // Squared distances decide. From (0, 0, -1) East is 107 * 107 = 11449 away and North 108 * 108
    // + 1 = 11665, so a single unit is enough. From (-1, 0, -1) South and East both give 11450,
    // and the fixed side order settles it.
    const Case cases[] = {
        {{0, 0, 0}, VXNorth},  // all four tie: the first in the order
        {{-60, 0, 0}, VXSouth}, {{0, 0, -1}, VXEast},
        {{0, 0, 1}, VXWest},    {{-1, 0, -1}, VXSouth},  // South and East tie: South comes first
        {{1, 0, 1}, VXNorth},
    };
    for (const Case& k : cases) {
        // Starts each case from an empty world, so neighbours spawned for the previous case can't
        // be found again. The manager goes with it and has to be made anew.
        Engine::Reset();
        MakeManager({&kCross});
        VXCell* c = Place(kCross, 0, 0);
        ASSERT_TRUE(c->SpawnNeighbours(k.player));
        for (VXDirection s : VXSides::kOrder)
            EXPECT_EQ(c->Neighbor(s) != nullptr, s == k.first) << VXSides::Name(s) << " for " << VXSides::Name(k.first);
        EXPECT_TRUE(c->IsLoading());  // three left
    }
}

TEST_F(VXCellTest, LoadingFollowsTheMissingSides) {
    MakeManager({&kCross, &kNorthSouth});
    // North and South, North already live: one request, then not loading.
    VXCell* c = Place(kNorthSouth, 0, 0);
    VXCell* north = Place(kNorthSouth, 0, 1);
    c->SetNorth(north);
    north->SetSouth(c);
    // Only South is missing, so this one request completes the cell and loading ends at once.
    ASSERT_TRUE(c->SpawnNeighbours(Vector3::zero));
    ASSERT_NE(c->South(), nullptr);
    EXPECT_EQ(c->South()->GetKey(), "0_-1");
    EXPECT_EQ(c->South()->North(), c) << "both sides are set";
    EXPECT_FALSE(c->IsLoading());
    // No road side: nothing asked, never loading.
    VXCell* field = Place(kNoRoad, 5, 5);
    // Even a cell without roads starts out as loading; it takes one call that finds nothing to ask
    // for to end that.
    EXPECT_TRUE(field->IsLoading());
    ASSERT_TRUE(field->SpawnNeighbours(Vector3::zero));
    EXPECT_FALSE(field->IsLoading());
}

TEST_F(VXCellTest, AFailedRequestLeavesTheSideMissing) {
    MakeManager({&kNorthSouth2});  // nothing with one lane entering a side
    VXCell* c = Place(kSouthOnly, 0, 0);
    // The capture has to exist before the request so that it sees the error. The neighbour would
    // need one lane on its North side, and the only template offers two.
    LogCapture log;
    EXPECT_FALSE(c->SpawnNeighbours(Vector3::zero));
    EXPECT_EQ(c->South(), nullptr);
    EXPECT_TRUE(log.ContainsError("VXManager:"));
}

TEST_F(VXCellTest, NeighboursComeWithinEightyUnitsAndTheCellGoesBeyond188) {
    MakeManager({&kCross, &kNorthSouth});
    VXPlayer* player = MakePlayer({80, 0, 0});
    VXCell* c = Place(kNorthSouth, 0, 0);
    RunUntil(1.0f);
    EXPECT_EQ(c->North(), nullptr) << "at exactly 80 units nothing is asked for";
    // From 79.5 North's place is 28.5 units away and South's 187.5, so North is asked for first.
    // One frame is enough here because no earlier request has started a wait.
    player->Transf().SetPosition({79.5f, 0, 0});
    Frames(1);
    ASSERT_NE(c->North(), nullptr);
    EXPECT_EQ(c->North()->GetKey(), "0_1");
    EXPECT_EQ(c->South(), nullptr);  // one per check
    // After a request the cell waits about half a second before the next: nothing yet after 0.45
    // seconds, and the second neighbour by 0.55.
    RunUntil(Time::time + 0.45f);
    EXPECT_EQ(c->South(), nullptr);
    RunUntil(Time::time + 0.1f);
    ASSERT_NE(c->South(), nullptr);
    EXPECT_EQ(c->South()->GetKey(), "0_-1");

    VXCell* field = Place(kNoRoad, 5, 0);  // at world (0, 0, 540)
    // The height of 7 shows that only the ground distance counts. With height included the
    // distance would be about 188.13 and the cell would already be gone.
    player->Transf().SetPosition({0, 7, 540 - 188});
    Frames(3);
    EXPECT_TRUE(field->sceneObject().activeSelf()) << "at exactly 188 units the cell stays";
    player->Transf().SetPosition({0, 7, 540 - 188.5f});
    Frames(1);
    EXPECT_FALSE(field->sceneObject().activeSelf());
    // The released cell is switched off and renamed for the cache, not destroyed, so the pointer
    // can still be read here.
    EXPECT_EQ(field->sceneObject().name, "_cached_");
}

TEST_F(VXCellTest, ReleasingItselfUnlinksTheNeighbours) {
    VXManager* m = MakeManager({&kCross});
    VXPlayer* player = MakePlayer({0, 0, 0});
    // Fetched from the manager instead of placed by the test, so the manager lists it as visible
    // and the test can see that entry disappear.
    VXCell* c = m->GetCell(0, 0, 0, 1, VXNorth, nullptr);
    ASSERT_NE(c, nullptr);
    Frames(1);
    VXCell* north = c->North();
    ASSERT_NE(north, nullptr);
    // At x = 200 the player is 200 units from this cell, beyond 188, but only 92 from the North
    // neighbour at 108. The neighbour therefore survives, and at more than 80 units it doesn't ask
    // for a replacement.
    player->Transf().SetPosition({200, 0, 0});  // the North neighbour stays
    Frames(1);
    EXPECT_FALSE(c->sceneObject().activeSelf());
    EXPECT_FALSE(m->IsCellVisible("0_0"));
    EXPECT_EQ(north->South(), nullptr);
    for (const auto& e : north->TrafficSouthExits()) EXPECT_FALSE(e->Destinations);
}

TEST_F(VXCellTest, PropsWaitForTheCullingPassAndFollowTheirDrawDistance) {
    VXPlayer* player = MakePlayer({0, 0, 0});
    VXCell* c = Place(kNoRoad, 0, 0);
    const float born = Time::time;
    struct Prop {
        VXDrawDistance dd;
        Vector3 at;
        bool shownAfterFirstPass;
    };
    // The limits are strict: Near shows below 70 units and Medium below 100. Always ignores
    // distance, even at 500.
    const Prop props[] = {
        {VXDrawDistance::Near, {50, 0, 0}, true},
        {VXDrawDistance::Near, {70, 0, 0}, false},  // exactly 70: hidden
        {VXDrawDistance::Medium, {99, 0, 0}, true},
        {VXDrawDistance::Medium, {100, 0, 0}, false},  // exactly 100: hidden
        {VXDrawDistance::Always, {500, 0, 0}, true},
    };
    std::vector<VXAsset*> placed;
    for (const Prop& p : props) {
        SceneObject* o = SceneObject::Create("Prop", &c->Transf());
        o->transform().SetLocalPosition(p.at);
        auto* a = o->AddComponent<VXAsset>();
        a->DrawDistance = p.dd;
        // Shown on purpose before it is handed to the cell, so that the check below proves that
        // adding it is what hides it.
        a->Show(true);
        c->AddAsset(a);
        placed.push_back(a);
        EXPECT_EQ(o->activeSelf(), p.dd == VXDrawDistance::Always) << "hidden until the first pass";
    }
    // Brackets the first culling pass between 0.47 and 0.5 seconds after the cell was placed.
    RunUntil(born + 0.47f);
    for (VXAsset* a : placed) EXPECT_EQ(a->sceneObject().activeSelf(), a->DrawDistance == VXDrawDistance::Always);
    RunUntil(born + 0.5f);
    for (std::size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(placed[i]->sceneObject().activeSelf(), props[i].shownAfterFirstPass) << i;
    // The player drives off: every pass re-tests, Always stays.
    player->Transf().SetPosition({-150, 0, 0});
    RunUntil(Time::time + 0.55f);
    for (VXAsset* a : placed) EXPECT_EQ(a->sceneObject().activeSelf(), a->DrawDistance == VXDrawDistance::Always);
    // The lookup goes by the index stored in the prop, not by its place in the list. With five
    // props that all carry index 0, asking for 3 finds nothing.
    EXPECT_EQ(c->GetAsset(0), placed[0]);  // every prop has index 0 here: the first
    EXPECT_EQ(c->GetAsset(3), nullptr);
}

TEST_F(VXCellTest, PedestrianSlotsFillBetween25And60UnitsAndEmptyBeyond60) {
    VXManager* m = MakeManager({});
    m->NPCPrefabs = {&kPedestrian};
    m->NPCCap = 5;
    VXPlayer* player = MakePlayer({0, 0, 0});
    VXCell* c = Place(kNoRoad, 0, 0);
    c->NPCTPs().emplace_back(Vector3(10, 0, 0), nullptr);
    // The slot lies at x = 10, so the player is put at 10 + d to be d units from it.
    auto at = [&](float d) { player->Transf().SetPosition({10 + d, 0, 0}); };
    auto npc = [&] { return c->NPCTPs()[0].NPC.get(); };

    struct Step {
        float distance;
        bool has;
    };
    // The order matters, because 60 units gives different results: an empty slot stays empty,
    // while one filled at 40 keeps its pedestrian. The last step fills the slot again for the
    // checks below.
    const Step steps[] = {
        {25, false},                  // exactly 25: no pedestrian
        {20, false},    {60, false},  // exactly 60: none either
        {40, true},     {60, true},   // exactly 60: kept
        {60.5f, false}, {30, true},
    };
    for (const Step& s : steps) {
        at(s.distance);
        // Runs a little longer than half a second so that a slot check is sure to fall within each
        // step.
        RunUntil(Time::time + 0.55f);
        EXPECT_EQ(npc() != nullptr, s.has) << s.distance;
    }
    VXNPCMovement* walker = npc();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->Transf().parent(), &c->Transf());
    EXPECT_TRUE(walker->sceneObject().activeSelf());

    // Taken back, the slot keeps where its pedestrian had got to, less the placement's lift.
    walker->Transf().SetLocalPosition({12, 0.25f, 3});
    at(100);
    RunUntil(Time::time + 0.55f);
    EXPECT_EQ(npc(), nullptr);
    EXPECT_TRUE(Near(c->NPCTPs()[0].Pos, {12, 0, 3}));
    EXPECT_FALSE(walker->sceneObject().activeSelf());
    EXPECT_EQ(walker->Transf().parent(), nullptr);
    // The slot was filled twice, at 40 and at 30 units, but the cap fell only from 5 to 4. Making
    // a pedestrian uses up the cap; taking one from the pool doesn't.
    EXPECT_EQ(m->NPCCap, 4);  // one made, then reused
}

TEST_F(VXCellTest, SuspendedSlotsAreNeitherFilledNorEmptied) {
    VXManager* m = MakeManager({});
    m->NPCPrefabs = {&kPedestrian};
    m->NPCCap = 5;
    VXPlayer* player = MakePlayer({40, 0.25f, 0});
    VXCell* c = Place(kNoRoad, 0, 0);
    c->NPCTPs().emplace_back(Vector3(0, 0, 0), nullptr);
    // At 40 units the slot would normally be filled, so its staying empty is due to the suspension
    // alone.
    c->SuspendNPCs();
    RunUntil(Time::time + 0.6f);
    EXPECT_EQ(c->NPCTPs()[0].NPC.get(), nullptr);
    c->ResumeNPCs();
    RunUntil(Time::time + 0.6f);
    VXNPCMovement* walker = c->NPCTPs()[0].NPC.get();
    ASSERT_NE(walker, nullptr);
    // Suspending the cell also suspends the pedestrian it already has. At 100 units that
    // pedestrian would normally be taken back, yet it must stay in its slot.
    c->SuspendNPCs();
    EXPECT_TRUE(walker->IsSuspended());
    player->Transf().SetPosition({100, 0, 0});
    RunUntil(Time::time + 0.6f);
    EXPECT_EQ(c->NPCTPs()[0].NPC.get(), walker);
    c->ResumeNPCs();
    // Holds as soon as the cell resumes, without any frame having run.
    EXPECT_FALSE(walker->IsSuspended());
}

// A second pair shown without a hide in between replaces the first.
TEST_F(VXCellArrowTest, PlainCellShowsOnlyTheLatestArrow) {
    VXCell* c = Make<VXCell>(VXAny);
    c->ShowDirectionArrow(VXNorth, VXEast);
    SceneObject* first = c->ActiveDirectionArrow();
    ASSERT_NE(first, nullptr);
    // Both pairs are left turns: coming in from the North and leaving East, then coming in from
    // the East and leaving South. The arrows still have to be two different objects, so the test
    // compares objects and not kinds of turn.
    c->ShowDirectionArrow(VXEast, VXSouth);
    SceneObject* second = c->ActiveDirectionArrow();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(OnlyShown(c, second));
    EXPECT_FALSE(first->activeSelf());
}

// Every class leaves its arrow on show when the same pair comes twice.
TEST_F(VXCellArrowTest, TheSamePairTwiceKeepsTheArrowOnShow) {
    const VXDirection entry = VXSouth, exit = VXWest;  // a left turn
    std::vector<VXCell*> cells;
    cells.push_back(Make<VXCell>(VXAny));
    auto* x = Make<VXIntersection>(VXAny);
    // Each class looks for its arrow in its own field, so the one matching a South to West left
    // turn is filled in for each class that has such a field.
    x->S2W = Hidden("S2W", &x->Transf());
    cells.push_back(x);
    auto* o = Make<VXOverpassIntersection>(VXAny);
    o->LeftOff = Hidden("LeftOff", &o->Transf());
    cells.push_back(o);
    auto* f = Make<VX4LineRTIntersection>(VXAny);
    f->LeftOn = Hidden("LeftOn", &f->Transf());
    cells.push_back(f);
    cells.push_back(Make<VXRTIntersection>(VXAny));
    auto* r = Make<VXRoundabout>(VXNone);
    // Fills every slot, so the test doesn't depend on which one the roundabout picks for this
    // pair.
    for (auto& a : r->Arrows) a = Hidden("Arrow", nullptr);
    cells.push_back(r);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->ShowDirectionArrow(entry, exit);
        SceneObject* shown = cells[i]->ActiveDirectionArrow();
        ASSERT_NE(shown, nullptr) << i;
        // Showing an arrow also hides the previous one. When both are the same object, hiding it
        // last would leave nothing on show, and this second call guards against that.
        cells[i]->ShowDirectionArrow(entry, exit);
        EXPECT_TRUE(OnlyShown(cells[i], shown)) << i;
    }
}

// Distances for asking and releasing are taken from the cell's Origin; the neighbour places
// themselves from its own transform.
TEST_F(VXCellTest, CustomOriginCellStreamsAroundItsOrigin) {
    MakeManager({&kNorthSouth});
    VXPlayer* player = MakePlayer({130, 0, 0});  // 70 from the origin, 130 from the cell
    VXCell* c = Place(kOffsetNorthSouth, 0, 0);
    // Placing returns the base class, and the origin field exists only in the derived one. The
    // cast also confirms that the template built the right class.
    auto* custom = dynamic_cast<VXCustomOriginCell*>(c);
    ASSERT_NE(custom, nullptr);
    SceneObject* origin = SceneObject::Create("Origin", &c->Transf());
    origin->transform().SetLocalPosition({60, 0, 0});
    // Set before the first frame so that the first distance check already uses it. Measured from
    // the cell itself, 130 units would be too far to ask for anything.
    custom->CellOrigin = &origin->transform();
    Frames(1);
    ASSERT_NE(c->North(), nullptr);
    EXPECT_EQ(c->South(), nullptr);  // North's place (108, 0, 0) is the nearer
    EXPECT_TRUE(Near(c->North()->Transf().position(), {108, 0, 0}));
    // The reverse case: 140 units from the cell would keep it alive, so its release shows that the
    // limit of 188 is measured from the origin too.
    player->Transf().SetPosition({-140, 0, 0});  // 200 from the origin, 140 from the cell
    Frames(1);
    EXPECT_FALSE(c->sceneObject().activeSelf());
}
