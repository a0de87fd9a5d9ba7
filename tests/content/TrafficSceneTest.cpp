/*
 * Loads the traffic scene next to a running world and follows its cars from the waiting pool to
 * the streets and back. The first test inspects the pooled cars while they are inactive, the
 * second drives the city tour for simulated seconds and then shifts the world origin, and the
 * third runs a junction's lights through a change and a pool round trip. The traffic system is
 * reached through its static instance, which is there once the scene is loaded and a frame has
 * run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "CityTourSupport.h"
#include "content/cells/CityCells.h"
#include "content/maps/CityWorld.h"
#include "content/traffic/TrafficCars.h"
#include "content/traffic/TrafficScene.h"
#include "core/GameDataProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "world/TrafficLogic.h"
#include "world/TrafficManager.h"
#include "world/TrafficSystem.h"
#include "world/TrafficWaypoint.h"
#include "world/VXCell.h"
#include "world/VXManager.h"
#include "world/VXPlayer.h"

namespace {

std::filesystem::path Content() {
    const char* env = std::getenv("HYDRANT_CONTENT");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path("content");
}

class TrafficSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // The fixed seed makes the random choices repeat from run to run, so the counts of placed
        // cars below are stable.
        Random::InitState(3);
        // The scene has to be registered before LoadTraffic can load it by name.
        TrafficScene::Register();
    }
    void TearDown() override { Engine::Reset(); }

    // The frame after loading lets the new objects start before a test looks at them. A failed
    // load is recorded without stopping, so callers check the returned pointer themselves.
    static TrafficSystem* LoadTraffic() {
        EXPECT_TRUE(SceneLoader::LoadAdditive(TrafficScene::kName));
        Engine::Frame(1.0f / 60.0f);
        return TrafficSystem::Instance();
    }
};

}  // namespace

TEST_F(TrafficSceneTest, ThePoolHoldsCarsOfSeveralLooksOnTheWheeledController) {
    SceneObject* world = SceneObject::Create("World");
    TrafficSystem* ts = LoadTraffic();
    ASSERT_NE(ts, nullptr);
    EXPECT_TRUE(world->activeSelf()) << "loaded additively: the world scene stays";
    ASSERT_EQ(ts->Vehicles.size(), static_cast<std::size_t>(TrafficScene::kPoolSize));
    EXPECT_EQ(ts->Available().size(), ts->Vehicles.size());
    EXPECT_FALSE(ts->BodyColors.empty());
    EXPECT_GE(ts->VehicleLimit, 1);
    std::set<std::string> looks;
    int breakDown = 0;
    for (const Ref<SceneObject>& r : ts->Vehicles)
        if (r && r->GetComponent<TrafficLogic>() && r->GetComponent<TrafficLogic>()->XMalfunc) ++breakDown;
    // This is a whole-number division: a pool of 20 would need exactly 3 such cars.
    EXPECT_EQ(breakDown, TrafficScene::kPoolSize / 6) << "a few old cars that can break down";
    for (const Ref<SceneObject>& r : ts->Vehicles) {
        SceneObject* car = r.get();
        ASSERT_NE(car, nullptr);
        SCOPED_TRACE(car->name);
        // Pooled cars wait inactive, and the checks below therefore read them as the scene built
        // them.
        EXPECT_FALSE(car->activeSelf());
        // The look is the name up to its first space, so cars that differ only in what follows
        // count as one. A name without a space is taken whole.
        looks.insert(car->name.substr(0, car->name.find(' ')));
        EXPECT_NE(car->GetComponent<Rigidbody>(), nullptr);
        auto* logic = car->GetComponent<TrafficLogic>();
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->wheels.size(), 4u);
        ASSERT_TRUE(logic->Body);
        // The cast turns a negative slot into a huge number, so this one comparison covers both
        // ends of the range.
        EXPECT_LT(static_cast<std::size_t>(logic->BodyColorSlot), logic->Body->sharedMaterials().size());
        EXPECT_GT(logic->GroundOffset, 0);
        EXPECT_TRUE(logic->BrakeLight && logic->TurnLeftLight && logic->TurnRightLight);
    }
    EXPECT_EQ(looks.size(), TrafficCars::Looks().size());
}

TEST_F(TrafficSceneTest, CarsComeOnTheCityStreetsAndStandOnTheirWheels) {
    GameDataProperties::SetContentFolder(Content());
    CityTour tour;
    ASSERT_TRUE(tour.Start(Content(), 8));
    VXManager* m = tour.manager;
    TourGameManager* gm = tour.game;
    // The game is told its traffic level before the scene is loaded, so the name is in place when
    // the traffic system starts.
    gm->TrafficLevel = std::string(TrafficScene::kName);
    TrafficSystem* ts = LoadTraffic();
    ASSERT_NE(ts, nullptr);

    int most = 0;
    while (Time::time < 20) {
        Engine::Frame(1.0f / 60.0f);
        // The peak is kept because cars come and go during the run, and the number on the road at
        // the last frame can be lower.
        most = std::max(most, static_cast<int>(ts->Running().size()));
    }
    EXPECT_GE(ts->Stats().placed, 2);
    EXPECT_GE(most, 1);
    EXPECT_EQ(ts->Stats().groundMisses, 0) << "every spawn point has the road below it";
    for (const Ref<SceneObject>& r : ts->Running()) {
        auto* logic = r->GetComponent<TrafficLogic>();
        SCOPED_TRACE(r->name);
        EXPECT_EQ(logic->groundedWheelCount(), 4);
        // The road lies around height 0; a car that had dropped through or been left in the air
        // would be outside this band.
        EXPECT_LT(std::fabs(r->transform().position().y), 0.3f);
        EXPECT_NE(logic->ClearRoadCallback(), nullptr) << "the controller handed over its clear-road test";
        // The callback answers whether the road is to be cleared at a position, and without
        // beacons at that point it must say no.
        EXPECT_FALSE(logic->ClearRoadCallback()(QVObject(r->transform().position())))
            << "the tour's point carries no beacons";
    }

    // Moving the origin clears the road.
    const Vector3 shift = m->SetWorldOrigin(m->WorldX() + 1, m->WorldY());
    gm->OriginShifted(shift);
    EXPECT_TRUE(ts->Running().empty());
    EXPECT_EQ(ts->Available().size(), ts->Vehicles.size());
}

TEST_F(TrafficSceneTest, AStreamedJunctionRunsItsLights) {
    // A light junction from its pool: it cycles while live and starts afresh when live again.
    const Template& t = *CityCells::Find(CityCells::CrossroadsLights);
    SceneObject* cell = Instantiate(t);
    auto* lights = cell->GetComponentInChildren<TrafficManager>();
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->Sets.size(), 2u);
    // A set counts as open when none of its waypoints says stop, so one closed lane is enough to
    // make it closed.
    auto open = [&](std::size_t set) {
        for (const auto& w : lights->Sets[set].Waypoints)
            if (w->Stop()) return false;
        return true;
    };
    EXPECT_TRUE(open(0));
    EXPECT_FALSE(open(1));
    // Waiting one cycle plus three seconds brings the lights past their first change, with the
    // extra time for the switch between the sets.
    const float start = Time::time;
    while (Time::time < start + lights->CycleTime + 3) Engine::Frame(1.0f / 60.0f);
    EXPECT_FALSE(open(0));
    EXPECT_TRUE(open(1));
    // Switching the cell off and on stands in for a trip through the pool. The set with green must
    // be kept, not put back to set 0.
    cell->SetActive(false);
    cell->SetActive(true);
    EXPECT_TRUE(open(1)) << "back with the set that had green";
}
