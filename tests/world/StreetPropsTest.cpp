/*
 * Builds street lights, parked vehicles and decorated trees by hand and checks how they look after
 * being driven through their own entry points. Lights are switched with Show, vehicles are given
 * custom data with DeSerializeCustom, and trees simply run for some frames. The results are read
 * back from the lamps or from the renderer's shared materials, which are compared by identity, so
 * two materials count as different even if they look alike. Objects are set up completely before
 * the step under test, because the order of setting, showing and hiding is part of what is
 * checked.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "world/VXClimate.h"
#include "world/VXStreetLight.h"
#include "world/VXVehicle.h"
#include "world/VXXmasTree.h"

namespace {

// Gives n separate materials named after the stem, so Paints(3, "Paint") yields Paint0, Paint1 and
// Paint2. The caller keeps them alive and finds them again by index.
std::vector<std::shared_ptr<Material>> Paints(int n, const char* stem) {
    std::vector<std::shared_ptr<Material>> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(Material::Create());
        out.back()->name = stem + std::to_string(i);
    }
    return out;
}

// The parse result is dereferenced without a check, so the text must be valid JSON.
JsonValue Json(const char* text) { return *JsonReader::Parse(text); }

}  // namespace

class StreetPropsTest : public WorldTest {
protected:
    VXClimate* Climate(float timeOfDay) {
        auto* c = SceneObject::Create("Climate")->AddComponent<VXClimate>();
        // Rain is off so that the time of day is the one thing the cases vary.
        c->CanRain = false;
        c->TimeOfDay = timeOfDay;
        return c;
    }
    // A pole with two lamps, one of them on a part that is switched off in the template.
    VXStreetLight* MakeLight(std::vector<Light*>& lamps, Light*& idleLamp) {
        // The pole is returned inactive, so nothing is decided about its lamps until the test
        // calls Show(true).
        SceneObject* o = SceneObject::Create("StreetLight");
        o->SetActive(false);
        lamps = {o->AddComponent<Light>(), SceneObject::Create("Head", &o->transform())->AddComponent<Light>()};
        SceneObject* spare = SceneObject::Create("Spare", &o->transform());
        idleLamp = spare->AddComponent<Light>();
        // Spare is switched off by itself, not just through its parent, so it stays off when the
        // pole is shown.
        spare->SetActive(false);
        auto* light = o->AddComponent<VXStreetLight>();
        return light;
    }
};

TEST_F(StreetPropsTest, StreetLightsAreSetForTheNightWhenTheyAreShown) {
    struct Case {
        float shownAt;
        float laterAt;  // the clock moves on while the light stays shown
        bool lit;
        bool litAfterShownAgain;
    };
    // The cases fix the edges of the night: 0.2 and 0.8 still count as night, while 0.21 and 0.79
    // are day. Two cases cross an edge while the light is shown, one in each direction.
    for (const Case& c : {Case{0.1f, 0.1f, true, true}, Case{0.5f, 0.9f, false, true}, Case{0.9f, 0.5f, true, false},
                          Case{0.2f, 0.8f, true, true}, Case{0.21f, 0.79f, false, false}}) {
        SCOPED_TRACE(c.shownAt);
        // Starting afresh leaves one climate in the world, so a light cannot pick up the clock of
        // the case before.
        Engine::Reset();
        VXClimate* climate = Climate(c.shownAt);
        std::vector<Light*> lamps;
        Light* idle = nullptr;
        VXStreetLight* light = MakeLight(lamps, idle);
        // The idle lamp is on beforehand, so the daytime cases would reveal a light that also
        // switches lamps on inactive parts.
        idle->SetEnabled(true);
        light->Show(true);
        for (Light* l : lamps) EXPECT_EQ(l->enabled(), c.lit);
        climate->TimeOfDay = c.laterAt;
        Frames(2);
        for (Light* l : lamps) EXPECT_EQ(l->enabled(), c.lit) << "nothing changes while shown";
        // Hiding and showing again makes the light read the clock anew: shown at 0.5 it is dark,
        // and after the clock moved to 0.9 this is what lights it.
        light->Show(false);
        light->Show(true);
        for (Light* l : lamps) EXPECT_EQ(l->enabled(), c.litAfterShownAgain);
        EXPECT_TRUE(idle->enabled()) << "a lamp on a part switched off is left alone";
    }
    // Without a climate the lamps stay as the template has them.
    Engine::Reset();
    std::vector<Light*> lamps;
    Light* idle = nullptr;
    VXStreetLight* light = MakeLight(lamps, idle);
    // One lamp on and one off means that setting both alike, either way, would fail one of the two
    // checks below.
    lamps[1]->SetEnabled(false);
    light->Show(true);
    EXPECT_TRUE(lamps[0]->enabled());
    EXPECT_FALSE(lamps[1]->enabled());
}

TEST_F(StreetPropsTest, ParkedVehiclesTakeThePaintTheMapChooses) {
    const std::vector<std::shared_ptr<Material>> paints = Paints(3, "Paint");
    const std::shared_ptr<Material> glass = Material::Create();
    const std::shared_ptr<Material> own = Material::Create();
    auto make = [&] {
        SceneObject* o = SceneObject::Create("ParkedCar");
        auto* body = o->AddComponent<MeshRenderer>();
        // Slot 0 is glass and slot 1 the paint. With MaterialSlot at 1, a paint put in the wrong
        // slot shows up as changed glass.
        body->SetSharedMaterials({glass, own});
        auto* v = o->AddComponent<VXVehicle>();
        v->Mats = paints;
        v->MaterialSlot = 1;
        v->VehicleMesh = body;
        return v;
    };
    struct Case {
        const char* custom;  // nullptr: no custom data
        int paint;           // index into paints, -1: the template's own paint
    };
    // With three paints the valid indices are 0 to 2, so 3 is the first one too large. A number
    // written as a string is accepted; an empty list, a value that is no list and missing data
    // leave the body's own paint.
    const Case cases[] = {{"[2]", 2}, {"[0]", 0}, {"[\"1\"]", 1}, {"[5]", -1}, {"[3]", -1},
                          {"[-2]", -1}, {"[]", -1}, {"\"red\"", -1}, {nullptr, -1}};
    for (const Case& c : cases) {
        VXVehicle* v = make();
        v->DeSerializeCustom(c.custom ? Json(c.custom) : JsonValue());
        const auto& mats = v->VehicleMesh->sharedMaterials();
        ASSERT_EQ(mats.size(), 2u);
        EXPECT_EQ(mats[0], glass) << (c.custom ? c.custom : "none");
        EXPECT_EQ(mats[1], c.paint < 0 ? own : paints[static_cast<std::size_t>(c.paint)])
            << (c.custom ? c.custom : "none");
    }

    // -1 chooses again at each placement, from the seeded stream, and stays -1.
    Random::InitState(7);
    // One vehicle is reused for the repeated placements, so a choice remembered from an earlier
    // one would show as the same paint again and again.
    VXVehicle* v = make();
    std::set<const Material*> seen;
    std::vector<const Material*> first;
    for (int i = 0; i < 30; ++i) {
        v->DeSerializeCustom(Json("[-1]"));
        EXPECT_EQ(v->MaterialIndex, -1);
        seen.insert(v->VehicleMesh->sharedMaterials()[1].get());
        first.push_back(v->VehicleMesh->sharedMaterials()[1].get());
    }
    EXPECT_EQ(seen.size(), 3u) << "every paint comes up";
    EXPECT_EQ(seen.count(own.get()), 0u);
    // The same seed must replay the same 30 paints. That holds only while a placement takes the
    // same number of draws from the shared random stream each time.
    Random::InitState(7);
    for (int i = 0; i < 30; ++i) {
        v->DeSerializeCustom(Json("[-1]"));
        EXPECT_EQ(v->VehicleMesh->sharedMaterials()[1].get(), first[static_cast<std::size_t>(i)]) << "seeded";
    }
    // What is saved is the wish for a random paint, not the paint last drawn.
    EXPECT_EQ(JsonWriter::Write(v->SerializeCustom()), "[-1]");

    // A slot the body does not have keeps the paint, with a warning.
    VXVehicle* odd = make();
    // The body has slots 0 and 1 only, so 4 lies outside its list.
    odd->MaterialSlot = 4;
    LogCapture log;
    odd->DeSerializeCustom(Json("[1]"));
    EXPECT_EQ(odd->VehicleMesh->sharedMaterials()[1], own);
    EXPECT_TRUE(log.Contains("no material slot 4"));
}

TEST_F(StreetPropsTest, DecoratedTreesCycleTheirLightsOneSecondApart) {
    const std::vector<std::shared_ptr<Material>> bulbs = Paints(4, "Bulbs");
    const std::shared_ptr<Material> own = Material::Create();
    SceneObject* o = SceneObject::Create("Tree");
    auto* lights = o->AddComponent<MeshRenderer>();
    lights->SetSharedMaterials({own});
    auto* tree = o->AddComponent<VXXmasTree>();
    tree->LightsRenderer = lights;
    tree->Mats = bulbs;

    // Frames of 0.1 s: the tree's first frame is the first one, at t = 0.1.
    std::vector<std::pair<int, int>> changes;  // (frame, material shown)
    const Material* showing = own.get();
    // Sixty frames hold five changes: the first falls in frame 11 or 12, the fifth in frame 56 at
    // the latest, and a sixth could not come before frame 61.
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1, 0.1f);
        const Material* now = lights->sharedMaterials()[0].get();
        if (now == showing) continue;
        showing = now;
        for (int i = 0; i < 4; ++i)
            if (bulbs[static_cast<std::size_t>(i)].get() == now) changes.emplace_back(frame, i);
    }
    // Each change comes in the first frame past its due time: 10 or 11 frames apart, as the
    // clock's sums of 0.1 land just below or above the whole second.
    ASSERT_EQ(changes.size(), 5u);
    // The cycle counts from index 0 but leaves the tree's own material in place until the first
    // change, so bulb 1 is the first to appear. After index 3 it wraps to 0.
    const int expected[] = {1, 2, 3, 0, 1};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].second, expected[i]) << i;
        if (i == 0) continue;
        EXPECT_NEAR(changes[i].first - changes[i - 1].first, 10.5, 0.5) << i;
    }
    EXPECT_NEAR(changes[0].first, 11.5, 0.5) << "a second after the first frame";

    // Hidden, it stands; shown again after its change was due, it changes at once.
    const int before = tree->Shown();
    o->SetActive(false);
    Frames(30, 0.1f);
    EXPECT_EQ(tree->Shown(), before);
    o->SetActive(true);
    Frames(1, 0.1f);
    // Three seconds passed while hidden, yet the tree moves on by one step and does not catch up
    // on the missed ones.
    EXPECT_EQ(tree->Shown(), (before + 1) % 4);
}
