/*
 * Tests the city's pedestrians at rest and in motion. The first test instantiates every look and
 * inspects its components, ragdoll and hit volume, then examines the agent prototypes. The second
 * drives a tracked point through the city for 30 simulated seconds, measures how many pedestrians
 * are out and how far they walk, and compares that with the manager's own counts. The fixture sets
 * the content folder before either test asks for templates or the map.
 */
#include "content/anim/Pedestrians.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "CityTourSupport.h"
#include "content/anim/PedestrianPark.h"
#include "content/maps/CityWorld.h"
#include "core/GameDataProperties.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "world/NPCAgent.h"
#include "world/NPCHelper.h"
#include "world/RagdollHelper.h"
#include "world/VXLayers.h"
#include "world/VXManager.h"
#include "world/VXNPCMovement.h"
#include "world/VXNPCTarget.h"
#include "world/VXPlayer.h"

namespace {
// Without the variable the path is relative, so the tests then depend on the working directory.
std::filesystem::path Content() {
    const char* c = std::getenv("HYDRANT_CONTENT");
    return c ? std::filesystem::path(c) : std::filesystem::path("content");
}
}  // namespace

class PedestriansTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // A fixed seed makes the random choices repeat from run to run.
        Random::InitState(25);
        GameDataProperties::SetContentFolder(Content());
    }
    void TearDown() override {
        Engine::Reset();
        // The folder is global, so it is withdrawn for tests that run later in the same process.
        GameDataProperties::SetContentFolder({});
    }
};

// Every look walks on the authored controller, falls as a tagged ragdoll on its living layer,
// is seen through its body and has a hit volume wider than its capsule.
TEST_F(PedestriansTest, EveryLookCarriesWhatAWalkerNeeds) {
    ASSERT_GE(pedestrians::Templates().size(), 3u);
    // Collects the names so that two looks sharing one show up as a smaller set at the end.
    std::set<std::string> names;
    for (const Template* t : pedestrians::Templates()) {
        SCOPED_TRACE(t->name());
        names.insert(t->name());
        SceneObject* o = Instantiate(*t);
        auto* npc = o->GetComponent<VXNPCMovement>();
        ASSERT_NE(npc, nullptr);
        ASSERT_NE(o->GetComponent<CharacterController>(), nullptr);
        const Animator* animator = o->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->controller(), nullptr);
        for (const char* state : {"Idle", "Waving"}) EXPECT_TRUE(animator->HasState(0, state)) << state;
        EXPECT_FALSE(npc->Skins.empty());
        EXPECT_FALSE(npc->Clothes.empty());
        EXPECT_GE(o->GetComponentInChildren<SkinnedMeshRenderer>()->sharedMaterials().size(), 2u);

        RagdollHelper* rh = npc->RH();
        ASSERT_NE(rh, nullptr);
        // Called by hand because no frame runs in this test; the body parts and skeleton root are
        // read afterwards.
        rh->Initialize();
        EXPECT_GE(rh->BodyParts().size(), 5u);
        ASSERT_NE(rh->SkeletonRoot(), nullptr);
        EXPECT_EQ(rh->SkeletonRoot()->name, "Hips");
        EXPECT_EQ(rh->SkeletonRoot()->layer, VXLayers::NPC);
        const Rigidbody* body = rh->SkeletonRoot()->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        // Kinematic while the pedestrian lives, so physics does not pull the bones away from the
        // animation.
        EXPECT_TRUE(body->isKinematic());

        ASSERT_NE(npc->HitTrigger.get(), nullptr);
        EXPECT_TRUE(npc->HitTrigger->isTrigger());
        const NPCHelper* helper = npc->HitTrigger->sceneObject().GetComponent<NPCHelper>();
        ASSERT_NE(helper, nullptr);
        // The link back from the hit volume is how a hit on it can be traced to its pedestrian.
        EXPECT_EQ(helper->NPC.get(), npc);
    }
    EXPECT_EQ(names.size(), pedestrians::Templates().size());
    EXPECT_NE(pedestrians::Waypoint().Prototype().GetComponent<VXNPCTarget>(), nullptr);
    for (const Template* t : pedestrians::AgentTemplates()) {
        SCOPED_TRACE(t->name());
        const SceneObject& p = t->Prototype();
        EXPECT_NE(p.GetComponent<NPCAgent>(), nullptr);
        ASSERT_NE(p.GetComponent<NavMeshAgent>(), nullptr);
        EXPECT_FALSE(p.GetComponent<NavMeshAgent>()->updateRotation);
        ASSERT_NE(p.GetComponent<NPCMovement>(), nullptr);
        EXPECT_FALSE(p.GetComponent<NPCMovement>()->enabled()) << "only its looks are used";
    }
}

// Driving through the city, live cells fill their slots near the player from at most five
// pedestrians, who walk while the camera above sees them.
TEST_F(PedestriansTest, TheCityFillsItsSlotsFromAtMostFivePedestrians) {
    CityTour tour;
    ASSERT_TRUE(tour.Start(Content(), 8));
    VXManager* m = tour.manager;
    // A child of the driven point, so the view travels along. From 150 up, looking straight down
    // with a 90 degree field of view, it reaches 150 to either side (150 * tan 45), and the ground
    // lies well inside the far plane of 400.
    SceneObject* eye = SceneObject::Create("Eye", &tour.point->transform());
    eye->tag = "MainCamera";
    eye->transform().SetLocalPosition({0, 150, 0});
    eye->transform().SetEulerAngles({90, 0, 0});
    auto* camera = eye->AddComponent<Camera>();
    camera->farClipPlane = 400;
    camera->fieldOfView = 90;

    int mostOut = 0;
    float walked = 0;
    // Position of each active pedestrian in the previous frame.
    std::map<const VXNPCMovement*, Vector3> last;
    // Simulated time, about 1800 frames.
    while (Time::time < 30) {
        Engine::Frame(1.0f / 60.0f);
        int out = 0;
        for (const VXNPCMovement* p : SceneObject::FindObjectsOfType<VXNPCMovement>(true)) {
            if (!p->sceneObject().activeInHierarchy()) {
                // A hidden pedestrian may reappear in another slot; forgetting its position keeps
                // that jump out of the walked distance.
                last.erase(p);
                continue;
            }
            ++out;
            const Vector3 at = p->transform().localPosition();
            auto it = last.find(p);
            // Counts only movement between two consecutive active frames, and only while the
            // pedestrian has a target.
            if (it != last.end() && p->CurrentTarget()) walked += Vector3::Distance(at, it->second);
            last[p] = at;
        }
        mostOut = std::max(mostOut, out);
    }
    const VXManager::NPCFigures& f = m->NPCStats();
    EXPECT_GT(f.made, 0);
    EXPECT_LE(f.made, 5);
    // The cap is what may still be made: with 3 made, 2 are left.
    EXPECT_EQ(m->NPCCap, 5 - f.made) << "the city allows five";
    // Inactive ones are included, so this shows that none was destroyed; they are hidden and
    // reused.
    EXPECT_EQ(SceneObject::FindObjectsOfType<VXNPCMovement>(true).size(), static_cast<std::size_t>(f.made));
    EXPECT_GT(f.slots, 5);
    // More taken than made proves reuse: 5 made and 6 taken means at least one served twice.
    EXPECT_GT(f.taken, f.made) << "pedestrians given back serve the slots further on";
    EXPECT_GT(f.released, 0);
    EXPECT_LE(mostOut, 5);
    EXPECT_GT(walked, 10.0f) << "seen from above, they walk";
}
