#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace {
constexpr float kDt = 0.02f;

SceneObject* Box(const std::string& name, Vector3 center, Vector3 size, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetLocalPosition(center);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

// A square yard of ground (its top at y 0) with a wall across the middle that leaves a gap
// at its +z end: the way from west to east goes round it.
void BuildYard(SceneObject& root) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, &root.transform());
    Box("Wall", {0, 1, -2}, {1, 2, 16}, &root.transform());  // z -10 .. 6
}

// The shortest way from a to b around the wall's +z end must pass z >= 6.
bool GoesRoundTheWall(const std::vector<Vector3>& corners) {
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const Vector3 a = corners[i], b = corners[i + 1];
        if ((a.x < 0) != (b.x < 0)) {
            const float t = -a.x / (b.x - a.x);
            const float z = a.z + (b.z - a.z) * t;
            if (z < 6.0f) return false;
        }
    }
    return true;
}

// From (-6, -4) round the wall's end (x +-0.5, z 6) kept 0.4 m off, to (6, -4).
const float kWayRound = 2 * std::sqrt(5.1f * 5.1f + 10.4f * 10.4f) + 1.8f;

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float Length(const std::vector<Vector3>& corners) {
    float l = 0;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) l += Vector3::Distance(corners[i], corners[i + 1]);
    return l;
}
}  // namespace

class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    static void Step(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Frame(kDt);
    }
    // The yard with its navigation mesh placed on it.
    static SceneObject* Yard(Vector3 at = Vector3::zero) {
        SceneObject* root = SceneObject::Create("Yard");
        root->transform().SetPosition(at);
        BuildYard(*root);
        auto* surface = root->AddComponent<NavMeshSurface>();
        surface->navMeshData = NavMeshBuilder::Build(*root, NavMeshBuildSettings{});
        return root;
    }
    static NavMeshAgent* Walker(Vector3 at, float stoppingDistance = 0) {
        SceneObject* o = SceneObject::Create("Walker");
        o->transform().SetPosition(at);
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->stoppingDistance = stoppingDistance;
        return agent;
    }
    // Steps until the agent stands at its goal (or a minute passes); returns the frames taken.
    static int WalkUntilThere(NavMeshAgent* agent, int limit = 3000) {
        for (int f = 0; f < limit; ++f) {
            Step();
            if (!agent->pathPending() && agent->hasPath() && agent->remainingDistance() <= agent->stoppingDistance &&
                agent->velocity().magnitude() < 1e-3f)
                return f + 1;
        }
        return limit;
    }
};

TEST_F(NavMeshTest, BuildsTheWalkableGroundAndLeavesWallsOut) {
    Yard();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 1, 0}, hit, 2));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.position.x, -5.0f, 1e-3f);
    // On the wall's top there is nothing (too narrow for the walker); beside it the mesh
    // keeps the walker's radius from the wall.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 2));
    EXPECT_GE(std::abs(hit.position.x), 0.5f + 0.4f - 0.21f);
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, hit, 2));  // far off
}

TEST_F(NavMeshTest, SourcesBySlopeLayersAndKind) {
    struct Case {
        const char* what;
        float ramp;  // degrees of a plank's slope
        int layer;
        NavMeshBuildSettings settings;
        bool walkable;
    };
    NavMeshBuildSettings otherLayers;
    otherLayers.layerMask = ~(1 << 8);
    NavMeshBuildSettings meshesOnly;
    meshesOnly.useColliders = false;
    meshesOnly.useMeshes = true;
    const Case cases[] = {
        {"a gentle ramp", 20, 0, {}, true},
        {"too steep", 60, 0, {}, false},
        {"a layer left out", 0, 8, otherLayers, false},
        {"colliders not asked for", 0, 0, meshesOnly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        LogCapture log;
        SceneObject* root = SceneObject::Create("Root");
        SceneObject* plank = Box("Plank", {0, 0, 0}, {6, 0.2f, 6}, &root->transform());
        plank->transform().SetLocalRotation(Quaternion::Euler(c.ramp, 0, 0));
        plank->layer = c.layer;
        auto data = NavMeshBuilder::Build(*root, c.settings);
        EXPECT_EQ(data != nullptr, c.walkable);
        if (!c.walkable) {
            EXPECT_TRUE(log.Contains("nothing walkable"));
        }
    }
}

TEST_F(NavMeshTest, PathGoesAroundTheObstacle) {
    Yard();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, -4}, {6, 0, -4}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -6.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 6.0f, 1e-3f);
    EXPECT_TRUE(GoesRoundTheWall(path.corners));
    EXPECT_NEAR(Length(path.corners), kWayRound, 0.5f);
}

TEST_F(NavMeshTest, AgentsReachTheirGoalWithinTheStoppingDistance) {
    struct Case {
        const char* what;
        float stoppingDistance;
        float speed;
    };
    const Case cases[] = {
        {"to the point", 0, 3.5f},
        {"one metre short", 1, 3.5f},
        {"slowly, 2.5 m short", 2.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        Yard();
        NavMeshAgent* agent = Walker({-6, 0, -4}, c.stoppingDistance);
        agent->speed = c.speed;
        ASSERT_TRUE(agent->isOnNavMesh());
        const Vector3 goal(6, 0, -4);
        ASSERT_TRUE(agent->SetDestination(goal));
        EXPECT_TRUE(agent->pathPending());
        EXPECT_FALSE(agent->hasPath());
        Step();
        EXPECT_FALSE(agent->pathPending());
        EXPECT_TRUE(agent->hasPath());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
        EXPECT_NEAR(agent->remainingDistance(), kWayRound, 0.5f);
        float fastest = 0;
        std::vector<Vector3> trail;
        int frames = 0;
        for (; frames < 3000; ++frames) {
            Step();
            fastest = std::max(fastest, agent->velocity().magnitude());
            trail.push_back(agent->transform().position());
            if (agent->remainingDistance() <= c.stoppingDistance && agent->velocity().magnitude() < 1e-3f) break;
        }
        ASSERT_LT(frames, 3000);
        EXPECT_LE(fastest, c.speed + 1e-3f);
        const float off = Flat(agent->transform().position(), goal);
        EXPECT_LE(off, c.stoppingDistance + 0.05f);
        EXPECT_GE(off, c.stoppingDistance - 0.3f);  // it stops near the stopping distance, not at the goal
        EXPECT_TRUE(GoesRoundTheWall(trail));
        EXPECT_EQ(agent->desiredVelocity(), Vector3::zero);
        // It faced where it walked: along +x in the last stretch from the wall's end.
        EXPECT_GT(agent->transform().forward().x, 0.3f);
    }
}

TEST_F(NavMeshTest, ADestinationOffTheMeshGivesNoPathAndAWarning) {
    Yard();
    NavMeshAgent* agent = Walker({-6, 0, -4});
    LogCapture log;
    struct Case {
        const char* what;
        Vector3 goal;
    };
    const Case cases[] = {
        {"far away", {500, 0, 500}},
        {"high in the air", {-6, 50, -4}},
        {"not a number", {std::nanf(""), 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        EXPECT_TRUE(agent->SetDestination(c.goal));  // asked; the plan fails in the next step
        Step();
        EXPECT_FALSE(agent->pathPending());
        EXPECT_FALSE(agent->hasPath());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Invalid);
        EXPECT_TRUE(log.Contains("off the navigation mesh"));
        Step(10);
        EXPECT_EQ(agent->velocity(), Vector3::zero);
        NavMeshPath path;
        EXPECT_FALSE(NavMesh::CalculatePath({-6, 0, -4}, c.goal, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    }
    // An agent off every mesh is refused at once.
    NavMeshAgent* lost = Walker({300, 0, 300});
    EXPECT_FALSE(lost->isOnNavMesh());
    log.Clear();
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    EXPECT_TRUE(log.Contains("not on a navigation mesh"));
}

TEST_F(NavMeshTest, AnUnreachableGoalGivesAPartialPath) {
    SceneObject* root = SceneObject::Create("Islands");
    Box("West", {-10, -0.5f, 0}, {8, 1, 8}, &root->transform());
    Box("East", {10, -0.5f, 0}, {8, 1, 8}, &root->transform());
    root->AddComponent<NavMeshSurface>()->navMeshData = NavMeshBuilder::Build(*root, {});
    NavMeshAgent* agent = Walker({-10, 0, 0});
    agent->SetDestination({10, 0, 0});
    WalkUntilThere(agent, 600);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);
    EXPECT_LT(agent->transform().position().x, -6.0f + 0.5f);  // stands at the edge nearest the goal
    EXPECT_GT(agent->transform().position().x, -6.0f - 1.0f);
}

TEST_F(NavMeshTest, StopWarpResetAndRootMotion) {
    Yard();
    NavMeshAgent* agent = Walker({-6, 0, -4});
    agent->SetDestination({-6, 0, 8});
    Step(20);
    const Vector3 before = agent->transform().position();
    agent->isStopped = true;
    Step(100);
    EXPECT_LT(agent->velocity().magnitude(), 1e-4f);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), before), 1.0f);  // braked to a stand
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;

    // Warp: onto the nearest point of the mesh, and the walk is planned again from there.
    EXPECT_TRUE(agent->Warp({-6, 3, 0}));
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.15f);
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->Warp({400, 0, 0}));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->Warp({-6, 0, -4}));
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);

    // Root motion: velocity comes from outside, the rotation stays as set; the mesh still
    // holds the walker (the wall stops it).
    agent->updateRotation = false;
    agent->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    for (int i = 0; i < 200; ++i) {
        agent->SetVelocity({2, 0, 0});
        Step();
    }
    const Vector3 p = agent->transform().position();
    EXPECT_LT(p.x, -0.5f);  // held back by the wall's edge
    EXPECT_GT(p.x, -1.5f);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(NavMeshTest, AnAgentWhoseCellIsReleasedStopsCleanly) {
    SceneObject* yard = Yard();
    NavMeshAgent* agent = Walker({-6, 0, -4});
    agent->SetDestination({6, 0, -4});
    Step(30);
    ASSERT_GT(agent->velocity().magnitude(), 1.0f);
    yard->SetActive(false);  // back into its pool
    Step();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    const Vector3 where = agent->transform().position();
    Step(50);
    EXPECT_EQ(agent->transform().position(), where);
    yard->SetActive(true);  // placed again: the agent can be set going
    EXPECT_TRUE(agent->SetDestination({6, 0, -4}));
    EXPECT_LT(WalkUntilThere(agent), 3000);
    // Destroyed outright, with the agent mid-way.
    LogCapture log;
    agent->SetDestination({-6, 0, -4});
    Step(30);
    SceneObject::Destroy(yard);
    Step(3);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    EXPECT_TRUE(log.Contains("not on a navigation mesh"));
}

TEST_F(NavMeshTest, TemplateMeshesFollowTheirCellsThroughAWorldShift) {
    const Template yard("Yard", [](SceneObject& root) { BuildYard(root); });
    const auto data = NavMeshBuilder::ForTemplate(yard, {});
    ASSERT_TRUE(data);
    EXPECT_EQ(NavMeshBuilder::ForTemplate(yard, {}), data);  // built once, shared
    {
        // A template made again where another one was is another mesh.
        std::optional<Template> slot;
        slot.emplace("Big", [](SceneObject& root) { Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, &root.transform()); });
        const auto big = NavMeshBuilder::ForTemplate(*slot, {});
        slot.reset();
        slot.emplace("Small", [](SceneObject& root) { Box("Ground", {0, -0.5f, 0}, {6, 1, 6}, &root.transform()); });
        const auto small = NavMeshBuilder::ForTemplate(*slot, {});
        ASSERT_TRUE(big && small);
        EXPECT_NE(small, big);
        EXPECT_LT(small->bounds().size().x, 7.0f);
    }
    // Two copies, the second a cell further on and turned a quarter.
    SceneObject* a = Instantiate(yard, {0, 0, 0});
    SceneObject* b = Instantiate(yard, {108, 2, 0}, Quaternion::Euler(0, 90, 0));
    for (SceneObject* cell : {a, b}) cell->AddComponent<NavMeshSurface>()->navMeshData = data;
    NavMeshPath path;
    // In b the wall runs along x (turned), so west to east over b's local z is round it.
    ASSERT_TRUE(NavMesh::CalculatePath({108 - 4, 2, 6}, {108 - 4, 2, -6}, path));
    EXPECT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.back().y, 2.0f, 0.15f);

    NavMeshAgent* agent = Walker({108 - 4, 2, 6});
    agent->SetDestination({108 - 4, 2, -6});
    Step(60);
    const float left = agent->remainingDistance();
    ASSERT_GT(left, 3.0f);
    // The floating origin moves every root back by one cell.
    const Vector3 shift(-108, 0, 0);
    for (SceneObject* o : {a, b, &agent->sceneObject()}) o->transform().SetPosition(o->transform().position() + shift);
    Step();
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), left, 0.2f);  // the walk goes on where it was
    EXPECT_LT(WalkUntilThere(agent), 3000);
    EXPECT_LT(Flat(agent->transform().position(), Vector3(-4, 2, -6)), 0.05f);
}
