/*
 * Checks how VXManager brings cells to life, recycles them and moves them with a floating origin.
 * A test writes a small JSON map, makes a manager from a few cell templates, loads the map and
 * then calls InitializeSpawn, followed by InitializePlayer where a player is needed. GetCell makes
 * a place live, reusing an idle cell from the pool of its prefab id, and ReleaseCell puts it back.
 * Cell y runs along world x and cell x along world z, 108 units to a cell, which is the base of
 * the expected positions.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "StreamingTestSupport.h"
#include "core/QVTools.h"
#include "platform/physics/Physics.h"
#include "platform/physics/BoxCollider.h"

namespace {

// The list gives the number of lanes per side, North first and South second. The number before it
// is the prefab id, which the map records and the cell pools use as their key.
const Template kCross = MakeTestCell("Cross", 9, {1, 1, 1, 1});
const Template kStraightNS = MakeTestCell("StraightNS", 1, {1, 1, 0, 0});

// South entries [none, w1, w2]: w1 leads to a node inside the cell and on to the North exit, w2
// straight to the North exit.
const Template kSpawnCell("SpawnCell", [](SceneObject& root) {
    // The North is at +x, so lanes that start at x = -50 come in from the South and end at the
    // North edge. The back lane runs the other way and gives the North side an entry of its own.
    auto* c = root.AddComponent<VXCell>();
    c->PrefabId = 30;
    c->SetExits(VXNorth | VXSouth);
    auto lane = [&](const char* n, Vector3 at) {
        SceneObject* o = SceneObject::Create(n, &root.transform());
        o->transform().SetLocalPosition(at);
        return o->AddComponent<TrafficWaypoint>();
    };
    TrafficWaypoint* w1 = lane("w1", {-50, 0, 2});
    TrafficWaypoint* w2 = lane("w2", {-50, 0, 5});
    TrafficWaypoint* mid = lane("mid", {0, 0, 2});
    TrafficWaypoint* out = lane("out", {50, 0, 2});
    TrafficWaypoint* back = lane("back", {50, 0, -2});
    TrafficWaypoint* backOut = lane("backOut", {-50, 0, -2});
    w1->Destinations = TrafficWaypoint::Array{mid};
    mid->Destinations = TrafficWaypoint::Array{out};
    w2->Destinations = TrafficWaypoint::Array{out};
    back->Destinations = TrafficWaypoint::Array{backOut};
    // The gap in front means that code which takes the first entry without a check would get a
    // null waypoint.
    c->SetTrafficEntries(VXSouth, {nullptr, w1, w2});
    c->SetTrafficExits(VXNorth, {out});
    c->SetTrafficEntries(VXNorth, {back});
    c->SetTrafficExits(VXSouth, {backOut});
});

const Template kNode("Node", [](SceneObject& root) { root.AddComponent<VXNPCTarget>(); });

// Builds the map text with the same record under every key. An empty key list gives a map without
// cells, which is still valid JSON.
std::string Cells(const std::vector<std::string>& keys, const std::string& record = "{\"id\": 9}") {
    std::string out = "{\"Cells\": {";
    for (std::size_t i = 0; i < keys.size(); ++i) out += (i ? ", \"" : "\"") + keys[i] + "\": " + record;
    return out + "}}";
}

std::string WaypointName(const TrafficWaypoint* w) { return w ? w->sceneObject().name : "(none)"; }

}  // namespace

class StreamingTest : public WorldTest {
protected:
    // The tests write the map here as map.json and load it under the name map.vx.
    TempMapFolder folder;
};

TEST_F(StreamingTest, PoolsHandOutTheirLastCell) {
    VXManager* m = ManagerSetup{{&kCross}}.Make();
    std::vector<VXCell*> made;
    // No map is loaded, so these places have no record and the manager picks the template itself.
    // With one template it must be kCross, and all three cells end up in pool 9.
    for (int i = 0; i < 3; ++i) made.push_back(m->GetCell(i, 0, 0, 1, VXNorth, nullptr));
    for (VXCell* c : made) m->ReleaseCell(c);
    ASSERT_EQ(m->CellPools().at(9).size(), 3u);
    EXPECT_EQ(made[0]->sceneObject().name, "_cached_");
    EXPECT_FALSE(made[0]->sceneObject().activeSelf());
    // Last in, first out, whatever place asks.
    EXPECT_EQ(m->GetCell(7, 7, 0, 1, VXNorth, nullptr), made[2]);
    EXPECT_EQ(m->GetCell(8, 7, 0, 1, VXNorth, nullptr), made[1]);
    EXPECT_EQ(m->GetCell(9, 7, 0, 1, VXNorth, nullptr), made[0]);
    EXPECT_EQ(made[0]->sceneObject().name, "9_7");
    EXPECT_TRUE(m->CellPools().at(9).empty());
}

TEST_F(StreamingTest, OriginShiftsInWholeCells) {
    VXManager* m = ManagerSetup{{&kCross}}.Make();
    VXCell* c = m->GetCell(4, -2, 0, 1, VXNorth, nullptr);
    // The shift is minus the new origin's old position. Cell (3, -2) stood at (-2 * 108, 0, 3 *
    // 108) = (-216, 0, 324), so everything moves by (216, 0, -324). Asking for the same origin
    // again must give zero, or callers that add the shift to their own objects would move them
    // twice.
    EXPECT_EQ(m->SetWorldOrigin(3, -2), Vector3(216, 0, -324));
    EXPECT_EQ(m->SetWorldOrigin(3, -2), Vector3::zero);
    // The cell is one x step from the origin cell, which is 108 along world z.
    EXPECT_EQ(c->Transf().position(), Vector3(0, 0, 108));
    // A cell that becomes live later is placed for the new origin.
    EXPECT_EQ(m->GetCell(3, -1, 0, 1, VXNorth, nullptr)->Transf().position(), Vector3(108, 0, 0));
    EXPECT_EQ(m->SetWorldOrigin(0, 0), Vector3(-216, 0, 324));
    EXPECT_EQ(c->Transf().position(), Vector3(-216, 0, 432));
}

// The physics world moves with the origin at once: right after the shift, before any physics
// step, a ray finds a live cell's ground where the cell now is and nothing where it stood.
TEST_F(StreamingTest, ALiveCellsGroundIsFoundAtItsNewPlaceRightAfterAnOriginShift) {
    VXManager* m = ManagerSetup{{&kCross}}.Make();
    VXCell* c = m->GetCell(4, -2, 0, 1, VXNorth, nullptr);
    SceneObject* ground = SceneObject::Create("Ground", &c->Transf());
    auto* box = ground->AddComponent<BoxCollider>();
    box->SetSize({100, 1, 100});
    // Half the box height below zero puts the top face at y = 0, level with the cell, where the
    // ray must hit.
    box->SetCenter({0, -0.5f, 0});
    Frames(1);
    // The ray starts 5 above the point and is 10 long, so it ends 5 below. The hit must be this
    // very box, so other colliders cannot pass for the ground.
    auto groundAt = [&](Vector3 p) {
        RaycastHit hit;
        return Physics::Raycast(p + Vector3(0, 5, 0), Vector3::down, hit, 10) && hit.collider == box &&
               std::fabs(hit.point.y) < 1e-3f;
    };
    const Vector3 before = c->Transf().position();
    ASSERT_TRUE(groundAt(before));
    // No frame may run between the shift and the next two checks, because a physics step could
    // hide colliders that were left at their old place.
    const Vector3 shift = m->SetWorldOrigin(3, -2);
    EXPECT_TRUE(groundAt(before + shift));
    EXPECT_FALSE(groundAt(before));
    Frames(2);
    EXPECT_TRUE(groundAt(c->Transf().position())) << "and stays there";
}

TEST_F(StreamingTest, SpawnGoesOneNodeIntoTheCellOnTheChosenSide) {
    LogCapture quiet;  // the cell's gapped South lanes leave its North road without a match
    folder.Write("map.json", "{\"Cells\": {\"3_-2\": {\"id\": 30}}}");
    VXManager* m = ManagerSetup{{&kSpawnCell}}.Make();
    ASSERT_TRUE(m->LoadWorld("map.vx"));
    const Vector3 shift = m->InitializeSpawn("3_-2", VXSouth);
    EXPECT_EQ(shift, Vector3(216, 0, -324));
    EXPECT_EQ(m->SpawnCell, "3_-2");
    // The gap at the head of the South list is passed over, which makes w1 the first usable lane.
    ASSERT_NE(m->SpawnWaypoint(), nullptr);
    // w1 leads to mid, which is not an exit lane: the spawn is at mid.
    EXPECT_EQ(WaypointName(m->SpawnWaypoint()), "mid");
    EXPECT_EQ(m->SpawnPoint()->position(), m->SpawnWaypoint()->Transf().position());
    EXPECT_EQ(m->SpawnPoint()->position(), Vector3(0, 0, 2)) << "the spawn cell is the origin cell";

    // A second call changes nothing.
    Transform* point = m->SpawnPoint();
    // The key and the side differ from the first call, so any second spawn would show. The zero
    // return lets a caller add the shift without asking whether this was the first call.
    EXPECT_EQ(m->InitializeSpawn("0_0", VXNorth), Vector3::zero);
    EXPECT_EQ(m->SpawnPoint(), point);
    EXPECT_EQ(m->SpawnCell, "3_-2");
}

TEST_F(StreamingTest, SpawnOnAnySidePicksAnEntryLaneAtRandom) {
    LogCapture quiet;
    folder.Write("map.json", "{\"Cells\": {\"0_0\": {\"id\": 30}}}");
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        Engine::Reset();
        Random::InitState(seed);
        VXManager* m = ManagerSetup{{&kSpawnCell}}.Make();
        ASSERT_TRUE(m->LoadWorld("map.vx"));
        // With VXNone no side is given, so lanes of both the South and the North are candidates.
        // Two dozen seeds are used to see each of the three results at least once.
        m->InitializeSpawn("0_0", VXNone);
        ASSERT_NE(m->SpawnWaypoint(), nullptr);
        seen.insert(WaypointName(m->SpawnWaypoint()));
    }
    // w1 goes on to mid; w2 and back lead straight out of the cell and stay.
    EXPECT_EQ(seen, (std::set<std::string>{"mid", "w2", "back"}));
}

TEST_F(StreamingTest, ASpawnKeyWithoutARecordFallsBackToTheMapsSpawn) {
    struct Case {
        std::string map;
        std::string key;
        std::string spawnedIn;  // empty: no spawn at all
    };
    // The order of fallbacks is the asked key, then the map's own spawn, then the first cell
    // listed. The third case needs the last step, as neither its key nor the map's spawn 9_9 has a
    // record.
    const std::vector<Case> cases{
        {"{\"Cells\": {\"1_1\": {\"id\": 9}, \"2_2\": {\"id\": 9}}, \"spawn\": \"2_2\"}", "5_5", "2_2"},
        {"{\"Cells\": {\"1_1\": {\"id\": 9}, \"2_2\": {\"id\": 9}}}", "5_5", "1_1"},
        {"{\"Cells\": {\"1_1\": {\"id\": 9}}, \"spawn\": \"9_9\"}", "not a key", "1_1"},
        {"{\"Cells\": {\"1_1\": {\"id\": 9}}}", "1_1", "1_1"},
        {"{\"Cells\": {}}", "5_5", ""},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        folder.Write("map.json", c.map);
        VXManager* m = ManagerSetup{{&kCross}}.Make();
        ASSERT_TRUE(m->LoadWorld("map.vx"));
        LogCapture log;
        m->InitializeSpawn(c.key, VXNone);
        // The error is expected exactly when the spawn ends up somewhere other than asked. The map
        // without cells counts too, because its expected cell is the empty string.
        EXPECT_EQ(log.ContainsError("VXManager: no cell record for spawn key"), c.key != c.spawnedIn) << c.map;
        if (c.spawnedIn.empty()) {
            EXPECT_EQ(m->SpawnWaypoint(), nullptr);
            continue;
        }
        EXPECT_EQ(m->SpawnCell, c.spawnedIn) << c.map;
        ASSERT_NE(m->SpawnWaypoint(), nullptr) << c.map;
        EXPECT_TRUE(m->IsCellVisible(c.spawnedIn));
        // The world origin moves to the cell really used, not to the one asked for.
        EXPECT_EQ(VXCellKey::Make(m->WorldX(), m->WorldY()), c.spawnedIn);
        EXPECT_EQ(m->SpawnPoint()->position(), m->SpawnWaypoint()->Transf().position()) << "placed on its lane";
    }
}

TEST_F(StreamingTest, SpawnWithASideWithoutLanesLeavesThePointUnplaced) {
    folder.Write("map.json", "{\"Cells\": {\"0_0\": {\"id\": 1}}}");
    // West has no lanes in this template, and North and South together are not one single side, so
    // neither finds an entry.
    for (VXDirection side : {VXWest, VXNorth | VXSouth}) {
        Engine::Reset();
        VXManager* m = ManagerSetup{{&kStraightNS}}.Make();
        ASSERT_TRUE(m->LoadWorld("map.vx"));
        LogCapture log;
        m->InitializeSpawn("0_0", side);
        EXPECT_TRUE(log.ContainsError("VXManager:"));
        EXPECT_EQ(m->SpawnWaypoint(), nullptr);
        // The point exists although it was not placed, and its existence is what the later call
        // with a good side goes by. A failed spawn is therefore not repaired by calling again.
        ASSERT_NE(m->SpawnPoint(), nullptr);
        EXPECT_EQ(m->InitializeSpawn("0_0", VXNorth), Vector3::zero) << "later calls return at once";
        EXPECT_EQ(m->SpawnWaypoint(), nullptr);
    }
}

TEST_F(StreamingTest, PlayerBindsToTheSpawnCellAndItsNearestNeighbourComes) {
    folder.Write("map.json", Cells({"0_0", "0_1", "0_-1", "1_0", "-1_0"}));
    VXManager* m = ManagerSetup{{&kCross}}.Make();
    ASSERT_TRUE(m->LoadWorld("map.vx"));
    // This player comes before InitializeSpawn, so there is no cell to bind it to and the call
    // must leave it unbound.
    VXPlayer* early = MakePlayer({0, 0, 0});
    m->InitializePlayer(early);
    EXPECT_EQ(early->Cell(), nullptr) << "nothing before a spawn point exists";

    CellReports reports;
    reports.Listen(*m);
    m->InitializeSpawn("0_0", VXEast);
    // At x = 40 the North neighbour's centre at x = 108 is 68 away, while the East and West ones
    // are about 115 away and the South one 148. Only the nearest comes, which makes two live cells
    // with the spawn cell.
    VXPlayer* player = MakePlayer({40, 0, 0});  // towards the North neighbour
    m->InitializePlayer(player);
    VXCell* spawn = m->Cells().Find("0_0")->cell.get();
    EXPECT_EQ(player->Cell(), spawn);
    EXPECT_EQ(player->Waypoint(), m->SpawnWaypoint());
    // One report is expected, for the cell the player was bound to; the neighbour that became live
    // with it must not add another.
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(reports.seen[0].cell, spawn);
    EXPECT_TRUE(m->IsCellVisible("0_1"));
    EXPECT_EQ(spawn->North(), m->Cells().Find("0_1")->cell.get());
    EXPECT_EQ(m->VisibleCells().size(), 2u);
}

TEST_F(StreamingTest, ClearWorldEmptiesTheWorldAndResetMapOnlyTheLiveCells) {
    folder.Write("map.json", Cells({"2_2", "2_3", "3_2"}));
    const Template prop = MakeTestProp("Box", 50);
    for (bool clear : {true, false}) {
        Engine::Reset();
        ManagerSetup setup{{&kCross}, {&prop}};
        VXManager* m = setup.Make();
        ASSERT_TRUE(m->LoadWorld("map.vx"));
        m->InitializeSpawn("2_2", VXNone);
        m->GetCell(2, 3, 0, 1, VXSouth, nullptr);
        // The reference is kept to watch this object after its release. The next request for the
        // same place takes it from the pool again, so the test has made three cell objects: two
        // live and one idle.
        Ref<VXCell> idle = m->GetCell(3, 2, 0, 1, VXEast, nullptr);
        m->ReleaseCell(idle.get());
        m->ReleaseCell(m->GetCell(3, 2, 0, 1, VXEast, nullptr));
        VXAssetData box;
        // One live prop, to see that it goes back to its pool together with the cell it stands in.
        box.prefabid = 50;
        m->SpawnAsset(m->Cells().Find("2_2")->cell.get(), box);
        ASSERT_EQ(m->VisibleCells().size(), 2u);

        if (clear) {
            m->ClearWorld();
            EXPECT_TRUE(m->Cells().empty());
            EXPECT_TRUE(m->CellPools().empty());
            EXPECT_TRUE(m->AssetPools().empty());
            EXPECT_EQ(m->WorldX(), 0);
            EXPECT_EQ(m->WorldY(), 0);
            EXPECT_TRUE(m->DefaultSpawn().empty());
            // References to a destroyed object read as empty only after this frame, so the check
            // has to follow it.
            Frames(1);  // the idle objects go at the end of the frame
            EXPECT_FALSE(idle) << "an idle cell is destroyed";
        } else {
            m->ResetMap();
            // The three records stay, but their links to live cells are cut. The two live cells
            // join the idle one, which makes three in pool 9.
            EXPECT_EQ(m->Cells().size(), 3u);
            EXPECT_EQ(m->Cells().Find("2_2")->cell, nullptr);
            EXPECT_EQ(m->CellPools().at(9).size(), 3u);
            EXPECT_EQ(m->AssetPools().at(50).size(), 1u);
            EXPECT_EQ(m->WorldX(), 2) << "the origin stays";
        }
        EXPECT_TRUE(m->VisibleCells().empty());
        for (const char* key : {"2_2", "2_3", "3_2"}) EXPECT_FALSE(m->IsCellVisible(key));
        EXPECT_EQ(m->SpawnPoint(), nullptr);
        EXPECT_EQ(m->SpawnWaypoint(), nullptr);
        // The world can be loaded again, and the load spawns in the spawn cell once more.
        ASSERT_TRUE(m->LoadWorld("map.vx"));
        EXPECT_TRUE(m->IsCellVisible("2_2"));
        ASSERT_NE(m->SpawnWaypoint(), nullptr);
        // InitializeSpawn is not called again here, so the spawn waypoint must come from the load
        // and belong to the new live cell.
        EXPECT_EQ(m->SpawnWaypoint()->GetComponentInParent<VXCell>(), m->Cells().Find("2_2")->cell.get());
    }
}

TEST_F(StreamingTest, ACellWhoseSetupFailsIsReleased) {
    // Two pedestrian nodes with one id: the pedestrian setup fails.
    const std::string broken = "{\"id\": 9, \"npcs\": {\"min\": 0, \"max\": 2, \"targets\": [[1, 0, 0], [1, 5, 5]]}}";
    folder.Write("map.json", "{\"Cells\": {\"0_0\": " + broken + "}}");
    // The setup has to allow pedestrians and give them a node template, or the faulty targets
    // would not be reached.
    ManagerSetup setup{{&kCross}};
    setup.npcCap = 3;
    setup.npcWaypoint = &kNode;
    VXManager* m = setup.Make();
    ASSERT_TRUE(m->LoadWorld("map.vx"));

    for (int attempt = 0; attempt < 3; ++attempt) {
        LogCapture log;
        EXPECT_EQ(m->GetCell(0, 0, 0, 1, VXNorth, nullptr), nullptr);
        EXPECT_TRUE(log.ContainsError("VXManager: the setup of cell 0_0 failed"));
        EXPECT_FALSE(m->IsCellVisible("0_0"));
        EXPECT_TRUE(m->VisibleCells().empty());
        EXPECT_EQ(m->Cells().Find("0_0")->cell, nullptr);
        // The same cell object is back in its pool, idle, every time: nothing leaks.
        ASSERT_EQ(m->CellPools().at(9).size(), 1u);
        VXCell* idle = m->CellPools().at(9).back().get();
        EXPECT_FALSE(idle->sceneObject().activeSelf());
        EXPECT_EQ(idle->sceneObject().name, "_cached_");
        EXPECT_TRUE(idle->NPCTargets().empty());
        EXPECT_FALSE(idle->Pedestrians());
    }
    // Its nodes went back too: the node pool hands them out again instead of making new ones.
    std::set<VXNPCTarget*> nodes;
    // Two nodes are taken and not given back, so they must differ. The scene, inactive objects
    // included, then holds just these two, so three failed attempts made no more than one attempt
    // needs.
    for (int i = 0; i < 2; ++i) nodes.insert(m->GetNPCTarget());
    EXPECT_EQ(nodes.size(), 2u);
    EXPECT_EQ(SceneObject::FindObjectsOfType<VXNPCTarget>(true).size(), 2u);
}

TEST_F(StreamingTest, TemplateChoiceTableGapsAreReportedAtCreation) {
    // North leads out two lanes, but no template takes two lanes in from the South.
    const Template wide = MakeTestCell("Wide", 40, {2, 1, 0, 0});
    const Template narrow = MakeTestCell("Narrow", 41, {1, 1, 0, 0});
    {
        // The inner block ends this capture before Engine::Reset, and the second half listens with
        // a capture of its own.
        LogCapture log;
        VXManager* m = ManagerSetup{{&wide, &narrow}}.Make();
        EXPECT_TRUE(log.ContainsError(
            "VXManager: cell template Wide leads 2 lanes out by VXNorth, but no template takes 2 lanes in by VXSouth"));
        // Asked for anyway: an error, no record and no cell, never a division by an empty list.
        EXPECT_EQ(m->GetCell(0, 5, 0, 2, VXSouth, nullptr), nullptr);
        // A record left behind by a failed request would be taken for a real place of the map
        // later.
        EXPECT_FALSE(m->Cells().Has("0_5"));
        EXPECT_EQ(m->GetCell(0, 6, 0, 1, VXWest, nullptr), nullptr) << "one lane only enters North and South";
        VXCell* got = m->GetCell(0, 7, 0, 1, VXSouth, nullptr);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(QVTools::GetArrayLength(got->TrafficEntries(VXSouth)), 1) << "one lane enters the South";
        // Both templates have one South lane and either may be picked, so the test compares with
        // the record instead of a fixed id. The record is kept so that the place looks the same
        // when it comes back.
        EXPECT_EQ(m->Cells().Find("0_7")->prefabid, got->PrefabId);
    }
    Engine::Reset();
    LogCapture log;
    ManagerSetup{{&kCross, &kStraightNS}}.Make();
    EXPECT_FALSE(log.ContainsError("VXManager:")) << "a complete set is quiet";
}

TEST_F(StreamingTest, CellsStreamAroundAPointDrivingDownARoad) {
    // A North-South road from 0_0 to 0_40; places off the map are filled from the choice table.
    std::vector<std::string> keys;
    for (int y = 0; y <= 40; ++y) keys.push_back("0_" + std::to_string(y));
    folder.Write("map.json", Cells(keys, "{\"id\": 1}"));
    VXManager* m = ManagerSetup{{&kStraightNS}}.Make();
    ASSERT_TRUE(m->LoadWorld("map.vx"));
    m->InitializeSpawn("0_0", VXSouth);
    VXPlayer* player = MakePlayer(m->SpawnPoint()->position());
    m->InitializePlayer(player);

    std::size_t mostLive = 0;
    std::set<VXCell*> objects;
    // 20 m/s northwards (+x) for 150 s: about 28 cells.
    for (int frame = 0; frame < 9000; ++frame) {
        // A frame is 1/60 s, so the player moves a third of a unit. 9000 frames make 3000 units,
        // or 27.8 cells of 108.
        player->Transf().SetPosition(player->Transf().position() + Vector3(20.0f / 60.0f, 0, 0));
        Frames(1);
        mostLive = std::max(mostLive, m->VisibleCells().size());
        // Collects every cell object ever seen live. Its size shows how many were made, while
        // mostLive shows how many were needed at once.
        for (const Ref<VXCell>& c : m->VisibleCells()) objects.insert(c.get());
        // Floating origin: keep the point within two cells of it.
        if (player->Transf().position().x > 2 * VXCell::kSize) {
            const Vector3 shift = m->SetWorldOrigin(m->WorldX(), m->WorldY() + 2);
            // SetWorldOrigin moves the cells but not the player. Two cells north are a shift of
            // -216 in x, which the test adds itself, or the player would jump two cells ahead.
            player->Transf().SetPosition(player->Transf().position() + shift);
        }
    }
    // Cells are centred on multiples of 108, so rounding gives the cell under the player. With the
    // origin at y = 26 and x = 200, 200 / 108 rounds to 2 and the cell is y = 28.
    const int y = m->WorldY() + static_cast<int>(std::lround(player->Transf().position().x / VXCell::kSize));
    EXPECT_GE(y, 27);
    EXPECT_TRUE(m->IsCellVisible("0_" + std::to_string(y)));
    EXPECT_FALSE(m->IsCellVisible("0_0")) << "the start is far behind";
    EXPECT_LE(mostLive, 5u);
    EXPECT_LE(objects.size(), 6u) << "cells are recycled, not made anew";
    // Every live cell is joined to its live neighbours on the road.
    for (const Ref<VXCell>& c : m->VisibleCells()) {
        const std::string north = VXCellKey::Make(c->X(), c->Y() + 1);
        // The last live cell of the row has no live neighbour to the North, so the link is checked
        // only where there is one.
        if (m->IsCellVisible(north)) {
            EXPECT_EQ(c->North(), m->Cells().Find(north)->cell.get());
        }
        EXPECT_EQ(m->Cells().Find(c->GetKey())->cell.get(), c.get());
    }
    EXPECT_FALSE(m->Cells().Has("0_41")) << "no place beyond the point's reach was asked for";
}
