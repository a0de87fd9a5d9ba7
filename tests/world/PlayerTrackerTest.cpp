/*
 * Checks how the tracker follows the waypoint held by the game's controller and turns it into
 * reports of the player's cell. A test sets the waypoint on the fake game manager, runs a frame
 * for the tracker to read it, and looks at what the listener collected in `reports.seen`. A report
 * follows a change of cell, not a change of waypoint within one, and waits until the new cell has
 * loaded. Initialize reports at once, without that wait. The tests finish the loading by hand,
 * which lets them look at the time before and after it.
 */
#include <vector>

#include "StreamingTestSupport.h"

namespace {

// One road side: a cell of it stops loading at its first neighbour request.
const Template kDeadEnd = MakeTestCell("DeadEnd", 3, {1, 0, 0, 0});

// The index is not checked, and the tests use 0 and 1, so a test cell needs at least two
// waypoints.
TrafficWaypoint* WaypointOf(VXCell* c, int i = 0) {
    return c->sceneObject().GetComponentsInChildren<TrafficWaypoint>(true)[static_cast<std::size_t>(i)];
}

}  // namespace

class PlayerTrackerTest : public WorldTest {
protected:
    VXManager* manager = nullptr;
    FakeGameManager* gm = nullptr;
    CellReports reports;

    void SetUp() override {
        WorldTest::SetUp();
        manager = MakeManager({});
        // Listening starts before any cell or tracker exists, so `seen` counts from the first
        // report.
        reports.Listen(*manager);
        gm = SceneObject::Create("GameManager")->AddComponent<FakeGameManager>();
    }
    // A cell by hand, still loading; its own frame step is off, so only the test changes it.
    VXCell* LoadingCell(int x) {
        VXCell* c = Place(kDeadEnd, x, 0);
        c->SetEnabled(false);
        return c;
    }
    // One that has made its neighbour request (which fails: the manager has no templates).
    VXCell* LoadedCell(int x) {
        VXCell* c = LoadingCell(x);
        FinishLoading(c);
        return c;
    }
    // Makes the neighbour request directly, as the cell's own step is off. LogCapture stands
    // around it because the request is expected to fail; loading ends all the same.
    static void FinishLoading(VXCell* c) {
        LogCapture quiet;
        c->SpawnNeighbours(Vector3::zero);
        EXPECT_FALSE(c->IsLoading());
    }
    // Set gm->carGame before calling this, since the controller is taken in the frame run here.
    VXPlayer* Tracker() {
        VXPlayer* p = MakePlayer({});
        Frames(1);  // its first frame takes the controller
        return p;
    }
};

TEST_F(PlayerTrackerTest, WaypointsInsideOneCellAreReportedOnce) {
    VXCell* a = LoadedCell(0);
    VXPlayer* p = Tracker();
    // The waypoints alternate 0, 1, 0, 1. The tracker follows each of them, but the cell stays the
    // same, so the single report carries waypoint 0, the one that led into the cell.
    for (int i = 0; i < 4; ++i) {
        gm->waypoint = WaypointOf(a, i % 2);
        Frames(1);
        EXPECT_EQ(p->Waypoint(), WaypointOf(a, i % 2));
    }
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(reports.seen[0].cell, a);
    EXPECT_EQ(reports.seen[0].waypoint, WaypointOf(a, 0));
    EXPECT_EQ(p->Cell(), a);
}

TEST_F(PlayerTrackerTest, TheReportWaitsWhileTheNewCellIsLoading) {
    VXCell* a = LoadedCell(0);
    VXCell* b = LoadingCell(1);
    VXPlayer* p = Tracker();
    gm->waypoint = WaypointOf(a);
    Frames(1);
    ASSERT_EQ(reports.seen.size(), 1u);

    gm->waypoint = WaypointOf(b, 0);
    Frames(1);
    // The cell changes at once; only its report is held back.
    EXPECT_EQ(p->Cell(), b);
    EXPECT_TRUE(p->ReportPending());
    EXPECT_EQ(reports.seen.size(), 1u) << "no report while the cell loads";
    // Waypoint changes meanwhile are not followed.
    gm->waypoint = WaypointOf(b, 1);
    Frames(3);
    EXPECT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(p->Waypoint(), WaypointOf(b, 0));

    // From here it takes two frames to catch up: the first sends the held report with waypoint 0,
    // the second picks up waypoint 1. That one lies in the same cell, so the count stays at 2.
    FinishLoading(b);
    Frames(1);
    ASSERT_EQ(reports.seen.size(), 2u);
    EXPECT_EQ(reports.seen[1].cell, b);
    EXPECT_EQ(reports.seen[1].waypoint, WaypointOf(b, 0)) << "the report carries the waypoint of the change";
    EXPECT_FALSE(p->ReportPending());
    // Following again: the next frame picks up the waypoint held now.
    Frames(1);
    EXPECT_EQ(p->Waypoint(), WaypointOf(b, 1));
    EXPECT_EQ(reports.seen.size(), 2u);
}

TEST_F(PlayerTrackerTest, NoWaypointOrOneOutsideTheCellsReportsNothing) {
    VXCell* a = LoadedCell(0);
    VXPlayer* p = Tracker();
    gm->waypoint = WaypointOf(a);
    Frames(1);
    gm->waypoint = nullptr;
    Frames(1);
    EXPECT_EQ(p->Waypoint(), nullptr);
    // Losing the waypoint does not lose the cell, while a waypoint outside the cells, as below,
    // clears it.
    EXPECT_EQ(p->Cell(), a);
    auto* loose = SceneObject::Create("Loose")->AddComponent<TrafficWaypoint>();
    gm->waypoint = loose;
    Frames(1);
    EXPECT_EQ(p->Waypoint(), loose);
    EXPECT_EQ(p->Cell(), nullptr);
    EXPECT_EQ(reports.seen.size(), 1u);
    // The next waypoint in a cell is followed as usual.
    gm->waypoint = WaypointOf(a);
    Frames(1);
    // The loose waypoint had cleared the cell, so the same cell counts as a change again and is
    // reported a second time.
    EXPECT_EQ(reports.seen.size(), 2u);
}

TEST_F(PlayerTrackerTest, OnlyADrivingGamesControllerIsFollowed) {
    VXCell* a = LoadedCell(0);
    gm->carGame = false;
    VXPlayer* p = Tracker();
    gm->waypoint = WaypointOf(a);
    Frames(3);
    // Neither the frame in Tracker nor the three after it ask the game manager for a controller,
    // so the waypoint set above goes unread.
    EXPECT_EQ(gm->asked, 0);
    EXPECT_EQ(p->Cell(), nullptr);
    EXPECT_TRUE(reports.seen.empty());
    // Initialize still works without a controller.
    p->Initialize(a, WaypointOf(a));
    EXPECT_EQ(p->Cell(), a);
    EXPECT_EQ(reports.seen.size(), 1u);
}

TEST_F(PlayerTrackerTest, InitializeKeepsWhatTheTrackerFoundAndReportsAtOnce) {
    VXCell* a = LoadedCell(0);
    VXCell* spawn = LoadingCell(5);  // Initialize reports even while it loads
    VXPlayer* p = Tracker();
    gm->waypoint = WaypointOf(a);
    Frames(1);
    p->Initialize(spawn, WaypointOf(spawn));
    // The tracker already has a cell, so the arguments are ignored and the second report names the
    // cell it found.
    EXPECT_EQ(p->Cell(), a);
    EXPECT_EQ(p->Waypoint(), WaypointOf(a));
    ASSERT_EQ(reports.seen.size(), 2u);
    EXPECT_EQ(reports.seen[1].cell, a);

    // Reset empties the tracker, and so the next Initialize takes its arguments.
    p->Reset();
    p->Initialize(spawn, WaypointOf(spawn));
    EXPECT_EQ(p->Cell(), spawn);
    EXPECT_EQ(reports.seen.size(), 3u);
    EXPECT_EQ(reports.seen[2].cell, spawn);
}

// No frame runs here: the instance changes at the moment of switching. Disabling `first` when it
// is no longer the instance leaves `second` in place; disabling `second` leaves none, as no
// enabled tracker remains.
TEST_F(PlayerTrackerTest, InstanceIsTheTrackerLastEnabled) {
    VXPlayer* first = MakePlayer({});
    EXPECT_EQ(VXPlayer::Instance(), first);
    VXPlayer* second = MakePlayer({});
    EXPECT_EQ(VXPlayer::Instance(), second);
    first->SetEnabled(false);
    EXPECT_EQ(VXPlayer::Instance(), second);
    second->SetEnabled(false);
    EXPECT_EQ(VXPlayer::Instance(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(VXPlayer::Instance(), first);
    EXPECT_EQ(&first->Transf(), &first->transform());
}
