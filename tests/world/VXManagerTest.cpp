#include <string>

#include "StreamingTestSupport.h"
#include "world/VXAsset.h"
#include "world/VXAssetType.h"
#include "world/VXCellData.h"
#include "world/VXDestinationType.h"

namespace {

const Template kA = MakeTestCell("A", 7, {1, 1, 0, 0});
const Template kB = MakeTestCell("B", 7, {1, 1, 1, 1});
const Template kC = MakeTestCell("C", 9, {1, 1, 1, 1});
const Template kD = MakeTestCell("D", 11, {2, 1, 1, 0});
// West entry lanes [a, none, c]: one leading lane.
const Template kGappy("Gappy", [](SceneObject& root) {
    auto* c = root.AddComponent<VXCell>();
    c->PrefabId = 12;
    c->SetExits(VXWest);
    auto lane = [&](const char* n) {
        return SceneObject::Create(n, &root.transform())->AddComponent<TrafficWaypoint>();
    };
    c->SetTrafficEntries(VXWest, {lane("a"), nullptr, lane("c")});
    c->SetTrafficExits(VXWest, {lane("x")});
});

const Template kCross = MakeTestCell("Cross", 9, {1, 1, 1, 1});

const Template kTree("Tree", [](SceneObject& root) {
    auto* a = root.AddComponent<VXAsset>();
    a->PrefabId = 40;
    a->Type = VXAssetType::Tree;
});

}  // namespace

class VXManagerTest : public WorldTest {
protected:
    TempMapFolder folder;

    // A map of four crossroads in a row, 0_0 to 3_0, loaded with its spawn point in 1_0.
    VXManager* LoadedWithSpawn() {
        folder.Write("map.json",
                     "{\"Cells\": {\"0_0\": {\"id\": 9}, \"1_0\": {\"id\": 9}, \"2_0\": {\"id\": 9}, \"3_0\": {\"id\": 9}}}");
        ManagerSetup setup{{&kCross}};
        setup.spawnCell = "1_0";
        VXManager* m = setup.Make();
        EXPECT_TRUE(m->LoadWorld("map.vx"));
        EXPECT_NE(m->SpawnPoint(), nullptr);
        return m;
    }
};

TEST_F(VXManagerTest, FirstTemplateOfAnIdWins) {
    LogCapture log;
    VXManager* m = MakeManager({&kA, &kB, &kC});
    EXPECT_TRUE(log.ContainsError("Duplicate PrefabId: B vs. A"));
    ASSERT_EQ(m->Prefabs().size(), 2u);
    EXPECT_EQ(m->Prefabs().at(7), &kA);
    EXPECT_EQ(m->Prefabs().at(9), &kC);
    EXPECT_EQ(VXManager::Instance(), m);
}

TEST_F(VXManagerTest, SeedOfAPlaceMixesTheWorldSeedIntoTheKeyDigest) {
    struct Case {
        int worldSeed;
        std::uint32_t want;
    };
    for (const Case& c : {Case{0, 3137514900u}, Case{12345, 3137514900u ^ 12345u}}) {
        Engine::Reset();
        SceneObject* o = SceneObject::Create("World");
        o->SetActive(false);
        auto* m = o->AddComponent<VXManager>();
        m->CellPrefabs = {&kC};
        m->RandomSeed = c.worldSeed;
        m->NPCCap = 0;
        o->SetActive(true);
        VXCell* cell = m->GetCell(0, 0, 0, 1, VXNorth, nullptr);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->RandomSeed(), c.want);
        EXPECT_EQ(cell->sceneObject().name, "0_0");
        // A live cell is handed back as it is, even when asked for with other lanes.
        EXPECT_EQ(m->GetCell(0, 0, 7, 2, VXWest, nullptr), cell);
        EXPECT_EQ(m->VisibleCells().size(), 1u);
    }
}

TEST_F(VXManagerTest, AMissingPlaceKeepsItsTemplateChoice) {
    // Lane count 1 from the South: A, C and D (D has one South lane); from the West only C, D.
    VXManager* m = MakeManager({&kA, &kC, &kD});
    VXCell* first = m->GetCell(4, -9, 0, 1, VXSouth, nullptr);
    ASSERT_NE(first, nullptr);
    const int chosen = first->PrefabId;
    ASSERT_TRUE(m->Cells().Has("4_-9"));
    EXPECT_EQ(m->Cells().Find("4_-9")->prefabid, chosen);
    m->ReleaseCell(first);
    EXPECT_FALSE(m->IsCellVisible("4_-9"));
    VXCell* again = m->GetCell(4, -9, 0, 1, VXWest, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->PrefabId, chosen);
    EXPECT_EQ(m->GetCell(4, -9, 0, 2, VXNorth, nullptr), again) << "a live place is returned as it is";
    // Lane counts with no template on any side: no record, no cell.
    LogCapture log;
    EXPECT_EQ(m->GetCell(1, 1, 0, 5, VXNorth, nullptr), nullptr);
    EXPECT_FALSE(m->Cells().Has("1_1"));
    EXPECT_TRUE(log.ContainsError("VXManager:"));
}

TEST_F(VXManagerTest, LaneCountIsTheLeadingEntryLanes) {
    VXManager* m = MakeManager({&kGappy});
    VXCell* one = m->GetCell(0, 0, 0, 1, VXWest, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->PrefabId, 12);
    LogCapture log;
    EXPECT_EQ(m->GetCell(0, 1, 0, 2, VXWest, nullptr), nullptr);
    EXPECT_TRUE(log.ContainsError("VXManager: no cell template with 2 lanes entering for 0_1"));
}

TEST_F(VXManagerTest, PropsComeFromPoolsByTemplate) {
    SceneObject* o = SceneObject::Create("World");
    o->SetActive(false);
    auto* m = o->AddComponent<VXManager>();
    m->Assets = {&kTree};
    o->SetActive(true);
    VXAsset* t = m->GetCellAsset(40);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->PrefabId, 40);
    EXPECT_TRUE(t->sceneObject().activeSelf());
    EXPECT_EQ(m->GetCellAsset(41), nullptr);
    EXPECT_EQ(m->GetRandomCellAsset(VXAssetType::Building, 7), nullptr);
    VXAsset* random = m->GetRandomCellAsset(VXAssetType::Tree, 7);
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->PrefabId, 40);
    EXPECT_NE(random, t) << "the pool was empty: a new one";
    EXPECT_TRUE(random->sceneObject().activeSelf());
}

// The old spawn point is forgotten as soon as the map's text has been read: a map whose text
// is not JSON still drops it, a map that cannot be found does not get that far.
TEST_F(VXManagerTest, LoadWorldForgetsTheSpawnPointOnceTheTextIsRead) {
    struct Case {
        const char* file;  // written as broken.json, or nothing
        bool forgotten;
    };
    for (const Case& c : {Case{"{\"Cells\": {", true}, Case{nullptr, false}}) {
        Engine::Reset();
        VXManager* m = LoadedWithSpawn();
        if (c.file) folder.Write("broken.json", c.file);
        LogCapture cap;
        EXPECT_FALSE(m->LoadWorld("broken.vx"));
        EXPECT_TRUE(cap.ContainsError("VXManager:"));
        EXPECT_EQ(m->SpawnPoint() == nullptr, c.forgotten) << (c.file ? "broken text" : "missing resource");
        EXPECT_EQ(m->SpawnWaypoint() == nullptr, c.forgotten);
        std::error_code ec;
        std::filesystem::remove(folder.Maps() / "broken.json", ec);
    }
}

// ResetMap hides the spawn point's object at once and leaves its destruction to the end of the
// frame, so a spawn made in the same frame is the only point found in the scene.
TEST_F(VXManagerTest, ResetMapDropsTheSpawnPointAtTheEndOfTheFrame) {
    VXManager* m = LoadedWithSpawn();
    Ref<SceneObject> old(&m->SpawnPoint()->sceneObject());
    m->ResetMap();
    ASSERT_TRUE(old) << "not destroyed inside the call";
    EXPECT_TRUE(old->IsDestroyPending());
    EXPECT_FALSE(old->activeSelf());
    EXPECT_EQ(m->SpawnPoint(), nullptr);
    EXPECT_EQ(SceneObject::FindByName("vxspawnpoint"), nullptr);

    m->InitializeSpawn("0_0", VXNone);
    ASSERT_NE(m->SpawnPoint(), nullptr);
    EXPECT_EQ(SceneObject::FindByName("vxspawnpoint"), &m->SpawnPoint()->sceneObject());
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_NE(m->SpawnPoint(), nullptr);
}

// ClearWorld frees the records: the route goes with them, and a route that someone still holds
// reads its records as none instead of reaching into freed memory when cells stream in again.
TEST_F(VXManagerTest, ClearWorldDropsTheRouteAndHeldRoutesLoseTheirRecords) {
    VXManager* m = LoadedWithSpawn();
    m->ResetMap();
    m->InitializeSpawn("0_0", VXEast);  // on the lane from the East, so the way West is open
    std::shared_ptr<VXManager::VXRouteData> route =
        m->FindRouteToCell(3, 0, VXAny, m->SpawnWaypoint(), VXDestination1, true);
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(route->path.size(), 4u);
    ASSERT_EQ(m->RouteTarget(), route.get());
    EXPECT_EQ(route->celldata.get(), m->Cells().Find("3_0"));

    m->ClearWorld();
    EXPECT_EQ(m->RouteTarget(), nullptr);
    ASSERT_NE(m->Route(), nullptr);
    EXPECT_TRUE(m->Route()->empty());
    EXPECT_EQ(route->celldata.get(), nullptr);
    for (const auto& step : route->path) EXPECT_EQ(step->cd.get(), nullptr) << step->key;

    // Loading again makes the spawn cell live; with the old route handed back, the next cells
    // come in without it finding anything of the old world.
    ASSERT_TRUE(m->LoadWorld("map.vx"));
    EXPECT_TRUE(m->IsCellVisible("0_0"));
    m->SetRoute(route);
    ASSERT_NE(m->GetCell(1, 0, 0, 1, VXEast, nullptr), nullptr);
    EXPECT_EQ(route->celldata.get(), nullptr) << "a new record under the same key is another record";
    // A route planned in the new world has the new records.
    m->ResetMap();
    m->InitializeSpawn("0_0", VXEast);
    auto fresh = m->FindRouteToCell(3, 0, VXAny, m->SpawnWaypoint(), VXDestination1, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->path.size(), 4u);
    EXPECT_EQ(fresh->celldata.get(), m->Cells().Find("3_0"));
}
