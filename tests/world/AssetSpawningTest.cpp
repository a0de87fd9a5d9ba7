#include <string>
#include <vector>

#include "StreamingTestSupport.h"
#include "world/VXDestination.h"

namespace {

const Template kTree = MakeTestProp("Tree", 40, VXAssetType::Tree);
const Template kTreeLow = MakeTestProp("TreeLow", 1040, VXAssetType::Tree);
const Template kRock = MakeTestProp("Rock", 41, VXAssetType::Terrain);
const Template kShed = MakeTestProp("Shed", 60, VXAssetType::Building);
const Template kBarn = MakeTestProp("Barn", 61, VXAssetType::Building);
const Template kMill = MakeTestProp("Mill", 62, VXAssetType::Building);
const Template kBush = MakeTestProp("Bush", 70, VXAssetType::Tree, VXDrawDistance::Near);
const Template kBushLow = MakeTestProp("BushLow", 1070, VXAssetType::Tree, VXDrawDistance::Near);
const Template kKiosk = MakeTestProp("Kiosk", 71, VXAssetType::Misc, VXDrawDistance::Medium);

// A North-South road with two destination slots.
const Template kStation("Station", [](SceneObject& root) {
    auto* c = root.AddComponent<VXCell>();
    c->PrefabId = 5;
    c->SetExits(VXNorth | VXSouth);
    auto lane = [&](const char* n) {
        return SceneObject::Create(n, &root.transform())->AddComponent<TrafficWaypoint>();
    };
    for (VXDirection side : {VXNorth, VXSouth}) {
        c->SetTrafficEntries(side, {lane("in")});
        c->SetTrafficExits(side, {lane("out")});
    }
    for (int i = 0; i < 2; ++i)
        c->Destinations.emplace_back(
            SceneObject::Create("Slot" + std::to_string(i), &root.transform())->AddComponent<VXDestination>());
});

VXAssetData Prop(int idx, int prefab, int pos0 = 0, int pos1 = 0, int pos2 = 0, int rot = 0) {
    VXAssetData a;
    a.idx = idx;
    a.prefabid = prefab;
    a.pos0 = pos0;
    a.pos1 = pos1;
    a.pos2 = pos2;
    a.rot = rot;
    return a;
}

}  // namespace

class AssetSpawningTest : public WorldTest {
protected:
    TempMapFolder folder;
    VXManager* Manager() {
        ManagerSetup setup{{&kStation}, {&kTree, &kTreeLow, &kRock, &kShed, &kBarn, &kMill}};
        setup.quality = {{&kTree, &kTreeLow}};
        return setup.Make();
    }
    // The template ids of a cell's props in placement order.
    static std::vector<int> Ids(VXCell* cell) {
        std::vector<int> ids;
        for (const Ref<VXAsset>& a : cell->Assets()) ids.push_back(a->PrefabId);
        return ids;
    }
};

TEST_F(AssetSpawningTest, QualityReplacesAllButEveryFirstOfQualityPlusOnePlacements) {
    struct Case {
        int quality;
        std::vector<int> want;
    };
    const std::vector<Case> cases{
        {0, {40, 40, 40, 40, 40, 40}},
        {1, {40, 1040, 40, 1040, 40, 1040}},
        {2, {40, 1040, 1040, 40, 1040, 1040}},
        {5, {40, 1040, 1040, 1040, 1040, 1040}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        VXManager* m = Manager();
        m->SetAssetQuality(c.quality);
        VXCellData record(5, nullptr);
        for (int i = 0; i < 6; ++i) record.assets.push_back(Prop(i, 40));
        record.assets.push_back(Prop(6, 41));  // unpaired props are never replaced
        for (int cell = 0; cell < 2; ++cell) {
            VXCell* live = m->GetCell(cell, 0, 0, 1, VXNorth, nullptr);
            ASSERT_NE(live, nullptr);
            live->Assets().clear();
            m->SpawnCellAssets(live, record);
            std::vector<int> want = c.want;
            want.push_back(41);
            // The counters start again with every cell.
            EXPECT_EQ(Ids(live), want) << "quality " << c.quality << ", cell " << cell;
        }
    }
}

TEST_F(AssetSpawningTest, APropIsPlacedFromItsRecord) {
    VXManager* m = Manager();
    VXCell* cell = m->GetCell(0, 0, 0, 1, VXNorth, nullptr);
    VXAssetData a = Prop(3, 60, 10, 20, 3, 90);
    a.rot1 = 0;
    a.rot2 = 0;
    m->SpawnAsset(cell, a);
    ASSERT_EQ(cell->Assets().size(), 1u);
    VXAsset* prop = cell->Assets()[0].get();
    EXPECT_EQ(prop->Idx(), 3);
    EXPECT_EQ(&prop->Transf().parent()->sceneObject(), &cell->sceneObject());
    EXPECT_EQ(prop->Transf().localPosition(), Vector3(10, 3, 20));
    const Vector3 angles = prop->Transf().localEulerAngles();
    EXPECT_NEAR(angles.y, 90, 1e-3);
    EXPECT_NEAR(angles.x, 0, 1e-3);
    EXPECT_TRUE(prop->sceneObject().activeSelf());
    // A record naming no template is skipped without a word, and the rest is placed.
    LogCapture log;
    m->SpawnAsset(cell, Prop(4, 999));
    EXPECT_EQ(cell->Assets().size(), 1u);
    EXPECT_FALSE(log.ContainsError(""));
}

TEST_F(AssetSpawningTest, ReleasedPropsGoBackToThePoolOfTheirOwnTemplate) {
    VXManager* m = Manager();
    m->SetAssetQuality(1);
    VXCellData record(5, nullptr);
    record.assets = {Prop(0, 40), Prop(1, 40)};
    VXCell* first = m->GetCell(0, 0, 0, 1, VXNorth, nullptr);
    m->SpawnCellAssets(first, record);
    ASSERT_EQ(Ids(first), (std::vector<int>{40, 1040}));
    VXAsset* low = first->Assets()[1].get();
    m->ReleaseCell(first);
    EXPECT_EQ(m->AssetPools().at(40).size(), 1u);
    ASSERT_EQ(m->AssetPools().at(1040).size(), 1u);
    EXPECT_FALSE(low->sceneObject().activeSelf());
    EXPECT_EQ(low->Transf().parent(), nullptr);

    // The low prop comes back only for a low placement.
    m->SetAssetQuality(0);
    VXCell* second = m->GetCell(1, 0, 0, 1, VXNorth, nullptr);
    m->SpawnCellAssets(second, record);
    EXPECT_EQ(Ids(second), (std::vector<int>{40, 40}));
    EXPECT_EQ(m->AssetPools().at(1040).size(), 1u);
    m->SetAssetQuality(1);
    VXCell* third = m->GetCell(2, 0, 0, 1, VXNorth, nullptr);
    m->SpawnCellAssets(third, record);
    EXPECT_EQ(third->Assets()[1].get(), low);
    EXPECT_EQ(low->Idx(), 1);
}

TEST_F(AssetSpawningTest, DestinationsAreBoundToThePropsTheRecordNames) {
    for (bool destinations : {true, false}) {
        Engine::Reset();
        VXManager* m = Manager();
        VXCellData record(5, nullptr);
        record.assets = {Prop(2, 60), Prop(5, 61), Prop(7, 62)};
        record.destinations = destinations;
        record.destassets = std::vector<int>{2, -1, 5};
        VXCell* cell = m->GetCell(0, 0, 0, 1, VXNorth, nullptr);
        m->SpawnCellAssets(cell, record);
        ASSERT_EQ(cell->Destinations.size(), 2u);
        if (destinations) {
            ASSERT_NE(cell->Destinations[0]->Asset, nullptr);
            EXPECT_EQ(cell->Destinations[0]->Asset->Idx(), 2);
        } else {
            EXPECT_EQ(cell->Destinations[0]->Asset, nullptr);
        }
        EXPECT_EQ(cell->Destinations[1]->Asset, nullptr) << "a negative entry binds nothing";
        m->ReleaseCell(cell);
        EXPECT_EQ(cell->Destinations[0]->Asset, nullptr) << "released cells forget their bindings";
    }
}

TEST_F(AssetSpawningTest, RandomPropsOfAKindAreChosenBySeed) {
    VXManager* m = Manager();
    struct Case {
        VXAssetType type;
        std::uint32_t seed;
        int want;  // -1: none
    };
    // By exact kind: both trees are listed under Tree, and a mask of kinds is no kind at all.
    const std::vector<Case> cases{
        {VXAssetType::Building, 7, 61}, {VXAssetType::Building, 0xFFFFFFFFu, 60}, {VXAssetType::Tree, 3, 1040},
        {VXAssetType::Vehicles, 7, -1}, {static_cast<VXAssetType>(3), 1, -1},
    };
    for (const Case& c : cases) {
        VXAsset* a = m->GetRandomCellAsset(c.type, c.seed);
        if (c.want < 0) {
            EXPECT_EQ(a, nullptr);
            continue;
        }
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->PrefabId, c.want) << c.seed;
        EXPECT_TRUE(a->sceneObject().activeSelf());
    }
}

// A cell made live by streaming places its always-shown props and the props serving its
// destinations at once, and the props that its first culling pass would show or hide anyway
// over the next frames, PropsPerFrame a frame; the templates are chosen at once, in record order.
TEST_F(AssetSpawningTest, StreamingPlacesHiddenPropsOverTheNextFrames) {
    folder.Write("map.json", "{\"Cells\": {\"0_0\": {\"id\": 5, \"dst\": true}}}");
    ManagerSetup setup{{&kStation}, {&kRock, &kBush, &kBushLow, &kKiosk}};
    setup.quality = {{&kBush, &kBushLow}};
    VXManager* m = setup.Make();
    ASSERT_TRUE(m->LoadWorld("map.vx"));
    m->SetAssetQuality(1);
    m->PropsPerFrame = 2;
    VXCellData& record = *m->Cells().Find("0_0");
    record.destassets = std::vector<int>{7, -1};
    record.assets = {Prop(0, 70), Prop(1, 70), Prop(2, 41), Prop(3, 70), Prop(7, 71), Prop(8, 71), Prop(9, 70)};

    VXCell* cell = m->GetCell(0, 0, 0, 1, VXNorth, nullptr);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Ids(cell), (std::vector<int>{41, 71})) << "the rock (always shown) and the kiosk serving slot 0";
    EXPECT_EQ(cell->Destinations[0]->Asset, cell->GetAsset(7));
    EXPECT_TRUE(m->HasPendingAssets(cell));
    Frames(1);
    EXPECT_EQ(cell->Assets().size(), 4u);
    Frames(2);
    EXPECT_FALSE(m->HasPendingAssets(cell));
    // Bushes in record order: normal, low, normal, low, whatever frame placed them.
    EXPECT_EQ(Ids(cell), (std::vector<int>{41, 71, 70, 1070, 70, 71, 1070}));
    for (const Ref<VXAsset>& a : cell->Assets())
        EXPECT_EQ(a->sceneObject().activeSelf(), a->DrawDistance == VXDrawDistance::Always) << a->PrefabId;

    // A cell released before its props came leaves them in their pools.
    m->ReleaseCell(cell);
    const std::size_t pooled = m->AssetPools().at(70).size();
    cell = m->GetCell(0, 0, 0, 1, VXNorth, nullptr);
    m->ReleaseCell(cell);
    EXPECT_FALSE(m->HasPendingAssets(cell));
    Frames(3);
    EXPECT_TRUE(cell->Assets().empty());
    EXPECT_EQ(m->AssetPools().at(70).size(), pooled);

    // More than the frames before the first culling pass can place: the pass places the rest.
    for (int i = 10; i < 60; ++i) record.assets.push_back(Prop(i, 71));
    m->PropsPerFrame = 1;
    MakePlayer({150, 0, 0});  // neither near enough to see the props nor far enough to release
    const float madeAt = Time::time;
    cell = m->GetCell(0, 0, 0, 1, VXNorth, nullptr);
    RunUntil(madeAt + 0.45f);
    EXPECT_TRUE(m->HasPendingAssets(cell));
    RunUntil(madeAt + 0.55f);
    EXPECT_FALSE(m->HasPendingAssets(cell));
    EXPECT_EQ(cell->Assets().size(), record.assets.size());

    m->ReleaseCell(cell);
    m->PropsPerFrame = 0;  // everything in the frame the cell becomes live
    cell = m->GetCell(0, 0, 0, 1, VXNorth, nullptr);
    EXPECT_EQ(cell->Assets().size(), record.assets.size());
    EXPECT_FALSE(m->HasPendingAssets(cell));
}
