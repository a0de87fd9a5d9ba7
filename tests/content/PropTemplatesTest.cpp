/*
 * Checks the city's prop templates from three sides: the prototypes against the prop id table, the
 * low-detail twins against their normal props, and instances at work in a streamed world. The
 * table and twin tests mostly read prototypes, without instantiating them. The streaming test
 * loads the city map through a VXManager, then builds, completes and releases one cell after
 * another. The last test instantiates street props and renders a sign with a camera, so it judges
 * pixels and not just component fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/json/JsonList.h"
#include "platform/json/JsonReader.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "world/VXAsset.h"
#include "world/VXEffectTrigger.h"
#include "world/VXCell.h"
#include "world/VXCellData.h"
#include "world/VXCellKey.h"
#include "world/VXManager.h"
#include "world/VXStreetLight.h"
#include "world/VXText.h"
#include "world/VXTextManager.h"
#include "world/VXVehicle.h"
#include "world/VXXmasTree.h"

// The engine's state outlives a single test, so it is reset on both sides. Objects left by one
// test would otherwise still be in the scene for the next, and would show up in the sign picture.
class PropTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // The map folder is set before the manager is created and before LoadWorld is given a bare
    // file name. Without HYDRANT_CONTENT the path is relative to the working directory,
    // "content/maps".
    static VXManager* City() {
        const char* content = std::getenv("HYDRANT_CONTENT");
        VXManager::SetMapFolder(std::filesystem::path(content ? content : "content") / "maps");
        return CityWorld::CreateManager();
    }
};

TEST_F(PropTemplatesTest, EveryPropIdHasATemplateAsItsTableSays) {
    for (const PropIds::Info& info : PropIds::All()) {
        // The prototype is examined without being instantiated, so these checks need no frame and
        // no world. A missing template ends the whole test here, since the lines below dereference
        // it.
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
            // Passing true makes the search take in inactive children too, so a hidden renderer
            // would also be found here.
            EXPECT_TRUE(t->Prototype().GetComponentsInChildren<MeshRenderer>(true).empty()) << info.name;
            const BoxCollider* box = t->Prototype().GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << info.name;
            EXPECT_TRUE(box->isTrigger()) << info.name;
            continue;
        }
        EXPECT_FALSE(t->Prototype().GetComponentsInChildren<MeshRenderer>(true).empty()) << info.name;
        // Water is the one visible prop let off the collider check. It must still have a renderer,
        // which the line above has already tested.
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
        // The fixed offset is what ties a twin to its prop: the low id is the normal id plus
        // kLowOffset. The offset must stay large enough that no sum lands on an id of the table,
        // which the PropIds lookup below checks pair by pair.
        EXPECT_EQ(low->PrefabId, normal->PrefabId + PropTemplates::kLowOffset);
        EXPECT_EQ(low->Type, normal->Type);
        EXPECT_EQ(low->DrawDistance, normal->DrawDistance);
        EXPECT_EQ(PropIds::Find(low->PrefabId), nullptr) << "a twin id must not be a map id";
        // A twin is held to a single renderer, hidden ones included, so splitting its mesh over
        // several objects breaks this test.
        EXPECT_EQ(q.Low->Prototype().GetComponentsInChildren<MeshRenderer>(true).size(), 1u);
    }
    // The world takes them without a configuration error.
    LogCapture log;
    // The log capture is already running at this point, so errors raised while the manager is
    // being created are caught as well.
    VXManager* m = City();
    EXPECT_FALSE(log.ContainsError("VXManager:"));
    // The lookup is by prefab id, so two templates with the same id would share one entry and
    // leave the count short of the template list.
    EXPECT_EQ(m->Asset2Prefab().size(), PropTemplates::Templates().size());
}

TEST_F(PropTemplatesTest, EveryPlaceOfTheCityMapStreamsInWithItsProps) {
    VXManager* m = City();
    ASSERT_TRUE(m->LoadWorld("VXCity.json"));
    ASSERT_GT(m->Cells().size(), 100u);
    // The quality is set before the first cell is built, because the choice between a prop and its
    // twin has to be in place when the placements are made.
    m->SetAssetQuality(1);
    // Missing ids are collected in sets and judged after the loop. An id used by hundreds of
    // placements then counts once, and a single run covers the whole map instead of stopping at
    // the first gap.
    std::set<int> missingProps, missingCells;
    LogCapture log;
    for (const auto& [key, record] : m->Cells()) {
        for (const VXAssetData& a : record->assets)
            if (!m->Asset2Prefab().count(a.prefabid)) missingProps.insert(a.prefabid);
        // A cell without a template is noted and skipped, because the rest of the loop needs a
        // cell that can be built.
        if (!m->Prefabs().count(record->prefabid)) {
            missingCells.insert(record->prefabid);
            continue;
        }
        // The cell's grid position is held in the map's key and not in the record, so it is parsed
        // back before the cell can be requested.
        const std::optional<VXCellKey::XY> xy = VXCellKey::Parse(key);
        ASSERT_TRUE(xy.has_value()) << key;
        VXCell* cell = m->GetCell(xy->x, xy->y, 0, 0, VXNone, nullptr);
        ASSERT_NE(cell, nullptr) << key;
        m->FinishCellAssets(cell);  // the props that would come over the next frames
        // Low-detail twins replace some placements, never drop one.
        EXPECT_EQ(cell->Assets().size(), record->assets.size()) << key;
        // Releasing each cell before the next is requested keeps one cell live at a time, and it
        // is what lets the visible list be empty at the end.
        m->ReleaseCell(cell);
    }
    EXPECT_TRUE(missingProps.empty()) << "prop ids without a template: " << missingProps.size();
    EXPECT_TRUE(missingCells.empty()) << "cell ids without a template: " << missingCells.size();
    EXPECT_FALSE(log.ContainsError(""));
    EXPECT_TRUE(m->VisibleCells().empty());
}

// The street props are wired to their parts: the lamp lit for the night, the body's paint slot,
// the bulbs, and a sign whose face, seen from in front, shows its rendered text.
TEST_F(PropTemplatesTest, StreetPropsAreWiredToTheirParts) {
    SceneObject* lamp = Instantiate(*PropTemplates::Find(PropIds::StreetLight));
    ASSERT_NE(lamp->GetComponent<VXStreetLight>(), nullptr);
    EXPECT_EQ(lamp->GetComponentsInChildren<Light>().size(), 1u);

    for (int id : {PropIds::ParkedCar, PropIds::ParkedVan}) {
        SceneObject* car = Instantiate(*PropTemplates::Find(id));
        auto* v = car->GetComponent<VXVehicle>();
        ASSERT_NE(v, nullptr) << id;
        ASSERT_EQ(v->Mats.size(), 4u) << "the map's indices run 0 to 3";
        ASSERT_TRUE(v->VehicleMesh) << id;
        // The value 2 is an index into Mats, so the body's first material slot must afterwards
        // hold Mats[2]. The comparison is by identity: a copy of the material would fail.
        v->DeSerializeCustom(JsonValue(JsonList{JsonValue(2)}));
        EXPECT_EQ(v->VehicleMesh->sharedMaterials()[0], v->Mats[2]) << id;
    }

    SceneObject* tree = Instantiate(*PropTemplates::Find(PropIds::DecoratedTree));
    auto* xmas = tree->GetComponent<VXXmasTree>();
    ASSERT_NE(xmas, nullptr);
    EXPECT_EQ(xmas->Mats.size(), 4u);
    EXPECT_TRUE(xmas->LightsRenderer);

    // The text manager has to exist before the frame below, after which the sign is expected to
    // have a material with a rendered texture.
    VXTextManager::Create();
    // Away from the others, which all stand at the origin.
    SceneObject* signObject = Instantiate(*PropTemplates::Find(PropIds::StationSign), {100, 0, 0});
    auto* sign = signObject->GetComponent<VXText>();
    ASSERT_NE(sign, nullptr);
    // The ground colour 0.6, 0.05, 0.05 is about 153, 13, 13 in bytes. That lies within the red
    // test further down: above 120 in red, below 60 in green and blue.
    sign->DeSerializeCustom(*JsonReader::Parse(R"(["消防站 Fire Station", 32, [0.6, 0.05, 0.05, 1], 1])"));
    Engine::Frame(1.0f / 60);
    ASSERT_TRUE(sign->Mat() && sign->Mat()->mainTexture());
    // From the road in front of the face (the sign faces its +z): red ground with light letters.
    auto* camera = SceneObject::Create("Eye")->AddComponent<Camera>();
    camera->targetTexture = RenderTexture::Create(160, 90);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 0, 1);
    camera->fieldOfView = 40;
    // The eye stands 12 units along +z from the sign and is turned by 180 degrees, so it looks
    // back along -z at the face. From there world +x lies to the left, which is why a wrongly
    // mapped texture would show up as a mirror image.
    camera->transform().SetPosition({100, 5, 12});
    camera->transform().SetEulerAngles({0, 180, 0});
    camera->Render();
    const Image& seen = camera->targetTexture->image();
    // Each comparison adds 0 or 1. The picture has 160 x 90 = 14400 pixels, so the limits of 500
    // and 50 ask for roughly 3.5 and 0.35 percent of it and leave room for shading and blurred
    // edges.
    int red = 0, light = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const Color32 p = seen.GetPixel(x, y);
            red += p.r > 120 && p.g < 60 && p.b < 60;
            light += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(red, 500) << "the face's background";
    EXPECT_GT(light, 50) << "its letters";
    // Read left to right: the face's left half as the eye sees it shows the texture's left half
    // (the wider Chinese glyphs of the first line), not its mirror image.
    auto lightIn = [&](const Image& img, int x0, int x1, int y0, int y1) {
        // Both ranges leave out their end, so two neighbouring halves never count the same column
        // twice.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += img.GetPixel(x, y).r > 200 && img.GetPixel(x, y).g > 200;
        return n;
    };
    const Image& face = sign->Mat()->mainTexture()->image();
    // Only the heavier side is kept, not the counts. The texture and the camera picture differ in
    // scale, so their numbers could not be compared directly.
    const bool faceLeftHeavier = lightIn(face, 0, 128, 32, 64) > lightIn(face, 128, 256, 32, 64);
    // The limits start crossed over, so the first red pixel sets both. If red then runs from
    // column 40 to 119, mid is 79 and the halves are 40 to 78 and 79 to 119.
    int minX = seen.width(), maxX = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            if (seen.GetPixel(x, y).r > 120 && seen.GetPixel(x, y).g < 60) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    const int mid = (minX + maxX) / 2;
    // The end column is left out by lightIn, hence maxX + 1 to keep the last red column in the
    // right half.
    const bool seenLeftHeavier = lightIn(seen, minX, mid, 0, seen.height()) > lightIn(seen, mid, maxX + 1, 0, seen.height());
    EXPECT_EQ(seenLeftHeavier, faceLeftHeavier) << "the face is not mirrored";
}
