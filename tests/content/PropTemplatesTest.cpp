#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "content/maps/CityWorld.h"
#include "content/maps/PropIds.h"
#include "content/props/PropTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "world/VXAsset.h"
#include "world/VXEffectTrigger.h"
#include "world/VXCell.h"
#include "world/VXCellData.h"
#include "world/VXCellKey.h"
#include "world/VXManager.h"

class PropTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    static VXManager* City() {
        const char* content = std::getenv("HYDRANT_CONTENT");
        VXManager::SetMapFolder(std::filesystem::path(content ? content : "content") / "maps");
        return CityWorld::CreateManager();
    }
};

TEST_F(PropTemplatesTest, EveryPropIdHasATemplateAsItsTableSays) {
    for (const PropIds::Info& info : PropIds::All()) {
        const Template* t = PropTemplates::Find(info.id);
        ASSERT_NE(t, nullptr) << info.name;
        EXPECT_EQ(t->name(), info.name);
        const VXAsset* a = t->Prototype().GetComponent<VXAsset>();
        ASSERT_NE(a, nullptr) << info.name;
        EXPECT_EQ(a->Type, info.type) << info.name;
        EXPECT_EQ(a->DrawDistance, info.drawDistance) << info.name;
        if (info.propClass == "VXEffectTrigger") {
            // An effect zone: nothing to see, a trigger box the truck drives into.
            EXPECT_NE(t->Prototype().GetComponent<VXEffectTrigger>(), nullptr) << info.name;
            EXPECT_TRUE(t->Prototype().GetComponentsInChildren<MeshRenderer>(true).empty()) << info.name;
            const BoxCollider* box = t->Prototype().GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << info.name;
            EXPECT_TRUE(box->isTrigger()) << info.name;
            continue;
        }
        EXPECT_FALSE(t->Prototype().GetComponentsInChildren<MeshRenderer>(true).empty()) << info.name;
        if (info.id != PropIds::Water) {
            EXPECT_NE(t->Prototype().GetComponent<BoxCollider>(), nullptr) << info.name;
        }
    }
}

TEST_F(PropTemplatesTest, LowDetailTwinsPairWithTheirProps) {
    const std::vector<VXQualityData> pairs = PropTemplates::Quality();
    ASSERT_FALSE(pairs.empty());
    for (const VXQualityData& q : pairs) {
        const VXAsset* normal = q.Normal->Prototype().GetComponent<VXAsset>();
        const VXAsset* low = q.Low->Prototype().GetComponent<VXAsset>();
        EXPECT_EQ(low->PrefabId, normal->PrefabId + PropTemplates::kLowOffset);
        EXPECT_EQ(low->Type, normal->Type);
        EXPECT_EQ(low->DrawDistance, normal->DrawDistance);
        EXPECT_EQ(PropIds::Find(low->PrefabId), nullptr) << "a twin id must not be a map id";
        EXPECT_EQ(q.Low->Prototype().GetComponentsInChildren<MeshRenderer>(true).size(), 1u);
    }
    // The world takes them without a configuration error.
    LogCapture log;
    VXManager* m = City();
    EXPECT_FALSE(log.ContainsError("VXManager:"));
    EXPECT_EQ(m->Asset2Prefab().size(), PropTemplates::Templates().size());
}

TEST_F(PropTemplatesTest, EveryPlaceOfTheCityMapStreamsInWithItsProps) {
    VXManager* m = City();
    ASSERT_TRUE(m->LoadWorld("VXCity.json"));
    ASSERT_GT(m->Cells().size(), 100u);
    m->SetAssetQuality(1);
    std::set<int> missingProps, missingCells;
    LogCapture log;
    for (const auto& [key, record] : m->Cells()) {
        for (const VXAssetData& a : record->assets)
            if (!m->Asset2Prefab().count(a.prefabid)) missingProps.insert(a.prefabid);
        if (!m->Prefabs().count(record->prefabid)) {
            missingCells.insert(record->prefabid);
            continue;
        }
        const std::optional<VXCellKey::XY> xy = VXCellKey::Parse(key);
        ASSERT_TRUE(xy.has_value()) << key;
        VXCell* cell = m->GetCell(xy->x, xy->y, 0, 0, VXNone, nullptr);
        ASSERT_NE(cell, nullptr) << key;
        m->FinishCellAssets(cell);  // the props that would come over the next frames
        // Low-detail twins replace some placements, never drop one.
        EXPECT_EQ(cell->Assets().size(), record->assets.size()) << key;
        m->ReleaseCell(cell);
    }
    EXPECT_TRUE(missingProps.empty()) << "prop ids without a template: " << missingProps.size();
    EXPECT_TRUE(missingCells.empty()) << "cell ids without a template: " << missingCells.size();
    EXPECT_FALSE(log.ContainsError(""));
    EXPECT_TRUE(m->VisibleCells().empty());
}
