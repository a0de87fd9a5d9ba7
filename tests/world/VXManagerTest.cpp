#include <string>

#include "WorldTestSupport.h"
#include "world/VXAsset.h"
#include "world/VXAssetType.h"
#include "world/VXCellData.h"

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

const Template kTree("Tree", [](SceneObject& root) {
    auto* a = root.AddComponent<VXAsset>();
    a->PrefabId = 40;
    a->Type = VXAssetType::Tree;
});

}  // namespace

class VXManagerTest : public WorldTest {};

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
    EXPECT_NE(m->GetCell(0, 0, 0, 1, VXWest, nullptr), nullptr);
    LogCapture log;
    EXPECT_EQ(m->GetCell(0, 1, 0, 2, VXWest, nullptr), nullptr);
}

TEST_F(VXManagerTest, PoolsHandOutTheLastReleasedCellFirst) {
    VXManager* m = MakeManager({&kC});
    VXCell* a = m->GetCell(0, 0, 0, 1, VXNorth, nullptr);
    VXCell* b = m->GetCell(5, 5, 0, 1, VXNorth, nullptr);
    m->ReleaseCell(a);
    m->ReleaseCell(b);
    EXPECT_EQ(a->sceneObject().name, "_cached_");
    EXPECT_EQ(m->GetCell(1, 1, 0, 1, VXNorth, nullptr), b);
    EXPECT_EQ(m->GetCell(2, 2, 0, 1, VXNorth, nullptr), a);
    EXPECT_EQ(a->GetKey(), "2_2");
}

TEST_F(VXManagerTest, OriginMovesInWholeCellsAndReplacesLiveCells) {
    VXManager* m = MakeManager({&kC});
    VXCell* c = m->GetCell(4, -2, 0, 1, VXNorth, nullptr);
    const Vector3 shift = m->SetWorldOrigin(3, -2);
    EXPECT_EQ(shift, Vector3(216, 0, -324));
    EXPECT_EQ(m->SetWorldOrigin(3, -2), Vector3::zero);
    EXPECT_EQ(c->Transf().position(), Vector3(0, 0, 108));
}

TEST_F(VXManagerTest, PropsComeFromPoolsByTemplate) {
    SceneObject* o = SceneObject::Create("World");
    o->SetActive(false);
    auto* m = o->AddComponent<VXManager>();
    m->Assets = {&kTree};
    o->SetActive(true);
    VXAsset* t = m->GetCellAsset(40);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(m->GetCellAsset(41), nullptr);
    EXPECT_EQ(m->GetRandomCellAsset(VXAssetType::Building, 7), nullptr);
    EXPECT_NE(m->GetRandomCellAsset(VXAssetType::Tree, 7), nullptr);
}
