/*
 * Runs walking agents on a flat navigation mesh and checks how they take, hold and leave
 * destination points. An agent stays idle until StartNavigation, then waits a random delay, takes
 * a free point and walks to it. CurrentDestination is set during the walk and cleared at its end,
 * while Target keeps the point reserved until the agent moves on to another. The tests advance
 * time by frames or seconds and look at this state in between.
 */
#include "world/NPCAgent.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "PedestrianTestSupport.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSurface.h"
#include "world/NPCAgentTarget.h"

// Agents on a flat navigation mesh, walking by the authored walk's root motion.
class NPCAgentTest : public PedestrianTest {
protected:
    void SetUp() override {
        PedestrianTest::SetUp();
        SceneObject* floor = SceneObject::Create("Square");
        auto* box = floor->AddComponent<BoxCollider>();
        box->SetSize({40, 0.2f, 40});
        // The box is 0.2 high and centred at -0.1, so its top lies at height 0, where the agents
        // and points are placed.
        box->SetCenter({0, -0.1f, 0});
        // Comes after the box has its size and centre, because the mesh is built from the floor as
        // it is at this moment.
        floor->AddComponent<NavMeshSurface>()->navMeshData = NavMeshBuilder::Build(*floor, NavMeshBuildSettings{});
    }

    static NPCAgent* MakeAgent(Vector3 at, std::vector<Ref<Transform>> destinations) {
        SceneObject* root = SceneObject::Create("Agent");
        // Kept off while parts and settings are added and switched on last, so the agent comes
        // alive with its destinations and delays in place.
        root->SetActive(false);
        root->transform().SetPosition(at);
        SceneObject* hips = SceneObject::Create("Hips", &root->transform());
        hips->tag = "Skeleton";
        hips->transform().SetLocalPosition({0, 0.95f, 0});
        hips->AddComponent<Rigidbody>();
        hips->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.2f});
        root->AddComponent<Animator>()->SetController(Controller());
        root->AddComponent<RagdollHelper>();
        root->AddComponent<NPCMovement>()->SetEnabled(false);  // only its looks are used
        auto* nav = root->AddComponent<NavMeshAgent>();
        nav->speed = 1.4f;
        nav->stoppingDistance = 0.5f;
        // Keeps the navigation agent from turning the body itself.
        nav->updateRotation = false;
        auto* agent = root->AddComponent<NPCAgent>();
        agent->Destinations = std::move(destinations);
        // The longest delay is 1 second. Tests that run 1.05 seconds after a start rely on this to
        // find the destination chosen.
        agent->DestinationDelayMin = 0.5f;
        agent->DestinationDelayMax = 1.0f;
        root->SetActive(true);
        return agent;
    }

    // The heading is a yaw in degrees, and the limit is how many agents may hold the point at
    // once.
    static Transform* MakePoint(Vector3 at, float heading = 0, int limit = 1, Transform* parent = nullptr) {
        SceneObject* o = SceneObject::Create("Point", parent);
        o->transform().SetPosition(at);
        o->transform().SetRotation(Quaternion::Euler(0, heading, 0));
        o->AddComponent<NPCAgentTarget>()->AgentLimit = limit;
        return &o->transform();
    }
};

TEST_F(NPCAgentTest, TargetCountsItsHolders) {
    NPCAgent* a = MakeAgent({0, 0, 0}, {});
    NPCAgent* b = MakeAgent({1, 0, 0}, {});
    auto* t = MakePoint({0, 0, 0}, 0, 2)->sceneObject().GetComponent<NPCAgentTarget>();
    // The steps build on each other: one target with a limit of 2 goes through them in order.
    struct Step {
        const char* what;
        bool add;
        NPCAgent* agent;
        bool result;
        int count;
        bool available;
    };
    // A second take by the same agent returns false and leaves the count at 1, so an agent never
    // fills two places. Leaving twice is refused in the same way.
    const Step steps[] = {
        {"a takes it", true, a, true, 1, true},     {"a again", true, a, false, 1, true},
        {"b takes it", true, b, true, 2, false},    {"b leaves", false, b, true, 1, true},
        {"b leaves again", false, b, false, 1, true}, {"a leaves", false, a, true, 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.add ? t->AddAgent(s.agent) : t->RemoveAgent(s.agent), s.result);
        EXPECT_EQ(t->GetAgentCount(), s.count);
        EXPECT_EQ(t->IsAvailable(), s.available);
        EXPECT_EQ(t->IsAgentTarget(s.agent), s.add);
    }
}

// Set going, an agent waits, takes a point, walks there by its walk and turns to the point's
// heading; the point stays its own while it waits for the next.
TEST_F(NPCAgentTest, WalksToAFreePointAndTurnsToItsHeading) {
    MakeEye({0, 25, -25}, {0, 0, 0});
    Transform* point = MakePoint({6, 0, 8}, 120);
    NPCAgent* agent = MakeAgent({-4, 0, -4}, {point});
    Frames(2);
    EXPECT_EQ(agent->CurrentDestination(), nullptr) << "idle until set going";
    // Twice the longest delay, so an agent that had started by itself would have a destination by
    // now.
    RunFor(2);
    EXPECT_EQ(agent->CurrentDestination(), nullptr);
    agent->StartNavigation();
    RunFor(1.05f);
    ASSERT_EQ(agent->CurrentDestination(), point);
    EXPECT_EQ(agent->Target(), point->sceneObject().GetComponent<NPCAgentTarget>());
    // The end of the walk clears the destination. The frame limit keeps an agent that never
    // arrives from hanging the test.
    for (int i = 0; i < 60 * 30 && agent->CurrentDestination(); ++i) Frames(1);
    ASSERT_EQ(agent->CurrentDestination(), nullptr) << "never finished the walk";
    // Has to leave room for the stopping distance of 0.5, since the agent needn't reach the exact
    // spot.
    EXPECT_LT(Vector3::Distance(agent->transform().position(), point->position()), 0.8f);
    EXPECT_LT(Quaternion::Angle(agent->transform().rotation(), point->rotation()), 2.0f);
    EXPECT_TRUE(agent->Target()->IsAgentTarget(agent)) << "held while waiting for the next";
    // The only point is its own now, so it is never free for it: it keeps waiting.
    RunFor(3);
    EXPECT_EQ(agent->CurrentDestination(), nullptr);
    Transform* other = MakePoint({-6, 0, 8});
    // Added while the agent is already waiting, so it must look at the list afresh when it draws
    // again.
    agent->Destinations.emplace_back(other);
    RunFor(1.2f);
    EXPECT_EQ(agent->CurrentDestination(), other) << "started over at the free point";
    EXPECT_FALSE(point->sceneObject().GetComponent<NPCAgentTarget>()->IsAgentTarget(agent)) << "left the old one";
}

// With one point that takes one agent, the second agent never takes it while the first holds it.
TEST_F(NPCAgentTest, AFullPointIsNeverTaken) {
    Transform* point = MakePoint({5, 0, 5});
    NPCAgent* first = MakeAgent({0, 0, 0}, {point});
    NPCAgent* second = MakeAgent({2, 0, 0}, {point});
    Frames(1);
    first->StartNavigation();
    RunFor(1.05f);
    ASSERT_EQ(first->CurrentDestination(), point);
    second->StartNavigation();
    // Checked after each frame, so that even a brief hold on the full point would be caught.
    for (int i = 0; i < 10 * 60; ++i) {
        Frames(1);
        ASSERT_EQ(second->CurrentDestination(), nullptr);
        ASSERT_EQ(second->Target(), nullptr);
    }
    EXPECT_EQ(point->sceneObject().GetComponent<NPCAgentTarget>()->GetAgentCount(), 1);
    // With no free point to offer, the draw gives null.
    EXPECT_EQ(second->GetNextDestination(), nullptr);
}

// One destination with three children stands for the three.
TEST_F(NPCAgentTest, OneDestinationWithChildrenDrawsAmongTheChildren) {
    SceneObject* group = SceneObject::Create("Benches");
    std::set<Transform*> children;
    for (int i = 0; i < 3; ++i) children.insert(MakePoint({float(i), 0, 0}, 0, 1, &group->transform()));
    NPCAgent* agent = MakeAgent({0, 0, 0}, {&group->transform()});
    std::map<Transform*, int> drawn;
    // Drawing doesn't reserve a point, so children with a limit of 1 can come up again and again.
    // A null draw would be counted as well, and would then show as a fourth key.
    for (int i = 0; i < 300; ++i) ++drawn[agent->GetNextDestination()];
    EXPECT_EQ(drawn.size(), 3u);
    for (const auto& [t, n] : drawn) {
        EXPECT_TRUE(children.count(t));
        // An even draw gives each child about 100 of the 300. The bound of 50 is low enough that
        // chance practically never fails it.
        EXPECT_GT(n, 50);
    }
}

// Wait twice within a second: one pause of a second from the first call.
TEST_F(NPCAgentTest, WaitPausesForOneSecondFromTheFirstCall) {
    NPCAgent* agent = MakeAgent({0, 0, 0}, {});
    Frames(1);
    agent->Wait();
    const float start = Time::time;
    RunFor(0.5f);
    // Comes half a second into the pause. If it restarted the pause, the wait would end at 1.5
    // seconds and not at 1.
    agent->Wait();
    while (agent->IsWaiting() && Time::time < start + 3) Frames(1);
    // Two frames of slack, because the end of the pause is noticed only at a frame.
    EXPECT_NEAR(Time::time - start, 1.0f, 2 * kDt);
}

// Suspended it stands, its skeleton and animator off; resumed it walks on to its point; a
// ragdolled agent stays suspended.
TEST_F(NPCAgentTest, SuspendAndResumeAndARagdolledAgentStaysDown) {
    MakeEye({0, 25, -25}, {0, 0, 0});
    Transform* point = MakePoint({0, 0, 12});
    NPCAgent* agent = MakeAgent({0, 0, -6}, {point});
    Frames(1);
    agent->StartNavigation();
    RunFor(2);
    ASSERT_EQ(agent->CurrentDestination(), point);
    agent->Suspend();
    // Taken after Suspend, so that the distances below show standing still first and walking again
    // later.
    const Vector3 p = agent->transform().position();
    RunFor(1);
    EXPECT_TRUE(agent->IsSuspended());
    EXPECT_FALSE(agent->GetAnimator()->enabled());
    EXPECT_FALSE(agent->transform().Find("Hips")->sceneObject().activeSelf());
    EXPECT_LT(Vector3::Distance(agent->transform().position(), p), 0.05f);
    agent->Resume();
    RunFor(1);
    EXPECT_FALSE(agent->IsSuspended());
    EXPECT_GT(Vector3::Distance(agent->transform().position(), p), 0.5f);

    agent->Suspend();
    // The ragdoll is switched on while the agent is suspended, so that the Resume below meets an
    // agent already down.
    agent->GetComponent<RagdollHelper>()->SetRagdolled(true);
    agent->Resume();
    EXPECT_TRUE(agent->IsSuspended());
    EXPECT_FALSE(agent->enabled());
    // Suspend had switched the skeleton off, but a ragdolled body has it on although the agent
    // itself remains suspended.
    EXPECT_TRUE(agent->transform().Find("Hips")->sceneObject().activeSelf());
}
