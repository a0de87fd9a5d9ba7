/*
 * Walks one HeadlampFlares through a full cycle of taking the flare off the lamps and handing it
 * back, using two lamps that share one flare object. The steps build on each other, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "vehicle/HeadlampFlares.h"

namespace {

class HeadlampFlaresTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        for (const char* name : {"low beam", "high beam"}) {
            auto* l = SceneObject::Create(name)->AddComponent<Light>();
            l->flare = flare;
            lamps.emplace_back(l);
        }
    }
    void TearDown() override { Engine::Reset(); }
    std::shared_ptr<Flare> flare = Flare::Create("headlamp");
    std::vector<Ref<Light>> lamps;
};

TEST_F(HeadlampFlaresTest, TheTopCameraTakesTheFlareOffShownLampsAndTheNextChoiceGivesItBack) {
    HeadlampFlares flares;
    flares.GiveBack(lamps);  // nothing held: nothing changes
    EXPECT_EQ(lamps[0]->flare, flare);
    lamps[1]->sceneObject().SetActive(false);  // the high beam is off
    flares.TakeAway(lamps);
    EXPECT_EQ(flares.held(), flare);
    EXPECT_EQ(lamps[0]->flare, nullptr);
    EXPECT_EQ(lamps[1]->flare, flare) << "a hidden lamp keeps its own";
    // The shown lamp's flare is already null here, so a second call must not replace the held
    // flare with null.
    flares.TakeAway(lamps);  // the top camera again: the flare stays held
    EXPECT_EQ(flares.held(), flare);
    lamps[1]->sceneObject().SetActive(true);
    // This lamp was passed over by TakeAway and is emptied by hand, so GiveBack must fill lamps it
    // took nothing from.
    lamps[1]->flare.reset();
    flares.GiveBack(lamps);
    EXPECT_EQ(lamps[0]->flare, flare);
    EXPECT_EQ(lamps[1]->flare, flare);
    SceneObject::DestroyImmediate(&lamps[0]->sceneObject());
    flares.GiveBack(lamps);  // a lamp that is gone is passed over
    EXPECT_EQ(lamps[1]->flare, flare);
}

}  // namespace
