#include "world/NPCMovement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PedestrianTestSupport.h"
#include "platform/engine/Timer.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "world/NPCMovementTarget.h"

namespace {
float Flat(const Vector3& a, const Vector3& b) { return Vector2(a.x - b.x, a.z - b.z).magnitude(); }
}  // namespace

using NPCMovementTest = PedestrianTest;

// A walk over three nodes hands on at each and settles on the last, by root motion alone.
TEST_F(NPCMovementTest, WalksNodeToNodeAndSettlesOnTheFinalNode) {
    MakeEye({0, 30, -10}, {0, 0, 10});
    VXNPCMovement* w = MakeWalker({0, 0, 0});
    NPCMovementTarget* a = MakeNode({0, 0, 6});
    NPCMovementTarget* b = MakeNode({5, 0, 10});
    NPCMovementTarget* c = MakeNode({5, 0, 16}, 90);
    a->NextTargets = {b};
    b->NextTargets = {c};
    Frames(2);
    w->SetTarget(a);
    std::vector<NPCMovementTarget*> taken;
    float moved = 0;
    Vector3 last = w->Transf().position();
    for (int i = 0; i < 60 * 40 && (w->CurrentTarget() || taken.empty()); ++i) {
        Frames(1);
        if (w->CurrentTarget() && (taken.empty() || taken.back() != w->CurrentTarget()))
            taken.push_back(w->CurrentTarget());
        const float step = Flat(w->Transf().position(), last);
        ASSERT_LT(step, 0.1f) << "nobody is put at a node while the walk goes well";
        moved += step;
        last = w->Transf().position();
    }
    EXPECT_EQ(taken, (std::vector<NPCMovementTarget*>{a, b, c}));
    EXPECT_EQ(w->CurrentTarget(), nullptr);
    EXPECT_EQ(w->LastTarget(), c);
    EXPECT_LT(Flat(w->Transf().position(), c->transform().position()), c->MinDistance);
    EXPECT_LT(Quaternion::Angle(w->Transf().rotation(), c->transform().rotation()), 2.0f);
    for (NPCMovementTarget* n : {a, b, c}) EXPECT_TRUE(n->Walkers().empty());
    EXPECT_GT(moved, 15.0f);
    EXPECT_NEAR(w->Transf().position().y, 0, 0.1f) << "on the ground, by the controller's gravity";
}

// A final node that snaps: slides at 2 units a second, done within sqrt(0.1) and 2 degrees.
// One that does not: done once it faces the node's heading, wherever inside the radius.
TEST_F(NPCMovementTest, FinalNodeSnapsOrOnlyTurns) {
    struct Case {
        bool snap;
        float offset;  // start this far beside the node (inside its radius)
    };
    for (const Case& k : {Case{true, 0.45f}, Case{false, 0.45f}}) {
        SCOPED_TRACE(k.snap);
        Engine::Reset();
        SetUp();
        MakeEye({0, 20, -10}, {0, 0, 0});
        VXNPCMovement* w = MakeWalker({k.offset, 0, 0});
        NPCMovementTarget* node = MakeNode({0, 0, 0}, 60);
        node->SnapFinalTarget = k.snap;
        Frames(2);
        w->BeginTarget(node);
        float doneAt = -1;
        const float start = Time::time;
        for (int i = 0; i < 120 && doneAt < 0; ++i) {
            const Vector3 before = w->Transf().position();
            Frames(1);
            if (k.snap) {
                EXPECT_LE(Flat(w->Transf().position(), before), 2 * kDt + 1e-4f);
            }
            if (!w->CurrentTarget()) doneAt = Time::time - start;
        }
        ASSERT_GT(doneAt, 0);
        EXPECT_NEAR(doneAt, 1.0f / 3, 0.05f) << "60 degrees at 180 a second";
        const float off = Flat(w->Transf().position(), node->transform().position());
        if (k.snap) {
            EXPECT_LT(off * off, 0.1f);
        } else {
            EXPECT_NEAR(off, k.offset, 1e-3f);
        }
    }
}

// Walking into a wall, it is put at its node a quarter second after it stopped making way;
// one that makes way is never put anywhere.
TEST_F(NPCMovementTest, StuckRulePutsABlockedWalkerAtItsNode) {
    MakeEye({0, 20, -10}, {0, 0, 5});
    SceneObject* wall = SceneObject::Create("Wall");
    wall->transform().SetPosition({0, 1, 1.2f});
    wall->AddComponent<BoxCollider>()->SetSize({6, 2, 0.4f});
    VXNPCMovement* blocked = MakeWalker({0, 0, 0});
    VXNPCMovement* free = MakeWalker({10, 0, 0});
    NPCMovementTarget* behind = MakeNode({0, 0, 8});
    NPCMovementTarget* ahead = MakeNode({10, 0, 8});
    Frames(2);
    blocked->BeginTarget(behind);
    free->BeginTarget(ahead);
    float putAt = -1, slowSince = -1;
    for (int i = 0; i < 180 && putAt < 0; ++i) {
        Frames(1);
        // Put there by the timer, after which this frame's root motion may carry it a little.
        if (Flat(blocked->Transf().position(), behind->transform().position()) < 0.1f) {
            putAt = Time::time;
            break;
        }
        const float v = blocked->Controller()->velocity().magnitude();
        if (v >= NPCMovement::kStuckSpeed) {
            slowSince = -1;
        } else if (slowSince < 0) {
            slowSince = Time::time;
        }

        EXPECT_GT(Flat(free->Transf().position(), ahead->transform().position()), 0.3f)
            << "the free walker walks, it is never put at its node";
    }
    ASSERT_GT(putAt, 0) << "never put at its node";
    ASSERT_GT(slowSince, 0);
    EXPECT_NEAR(putAt - slowSince, NPCMovement::kStuckDelay, 2 * kDt);
}

// An idle waver within 30 units of the camera waves 0.5 to 2 s later, through "Waving" and
// back to "Idle"; at 30.01 units no wave is ever started.
TEST_F(NPCMovementTest, IdleWalkerWavesAtACameraWithinReach) {
    struct Case {
        float distance;
        bool waves;
    };
    for (const Case& k : {Case{30, true}, Case{30.01f, false}}) {
        SCOPED_TRACE(k.distance);
        Engine::Reset();
        SetUp();
        MakeEye({0, 0, -k.distance}, {0, 0.9f, 0});
        VXNPCMovement* w = MakeWalker({0, 0, 0});
        w->Wave = true;
        Frames(2);
        ASSERT_TRUE(w->IsVisible());
        EXPECT_EQ(w->PendingWaves() > 0, k.waves);
        float firstWave = -1;
        bool sawWaving = false, backToIdle = false;
        const float start = Time::time;
        for (int i = 0; i < 60 * 4; ++i) {
            Frames(1);
            Animator* a = w->GetAnimator();
            if (a->GetBool("Wave") && firstWave < 0) firstWave = Time::time - start;
            const bool inWave = a->GetCurrentAnimatorStateInfo(0).IsName("Waving");
            sawWaving |= inWave;
            backToIdle |= sawWaving && a->GetCurrentAnimatorStateInfo(0).IsName("Idle");
        }
        if (k.waves) {
            EXPECT_GE(firstWave, 0.5f - 2 * kDt);
            EXPECT_LE(firstWave, 2.0f + 2 * kDt);
            EXPECT_TRUE(sawWaving);
            EXPECT_TRUE(backToIdle);
        } else {
            EXPECT_LT(firstWave, 0);
            EXPECT_FALSE(sawWaving);
        }
        w->StopWave();
        EXPECT_EQ(w->PendingWaves(), 0u);
        EXPECT_FALSE(w->GetAnimator()->GetBool("Wave"));
    }
}

// Sent off while waving, it sets out only once the wave and its blends are over, and 0.1 s later.
TEST_F(NPCMovementTest, SetTargetWhileWavingWaitsForTheWaveToEnd) {
    MakeEye({0, 1, -5}, {0, 0.9f, 0});
    VXNPCMovement* w = MakeWalker({0, 0, 0});
    NPCMovementTarget* node = MakeNode({0, 0, 10});
    Frames(2);
    w->SetAnimatorVariable("Wave", true);
    Frames(3);
    ASSERT_TRUE(w->GetAnimator()->IsInTransition(0) ||
                w->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Waving"));
    w->SetAnimatorVariable("Wave", false);
    w->SetTarget(node);
    float waveOver = -1, started = -1;
    for (int i = 0; i < 60 * 6 && started < 0; ++i) {
        Frames(1);
        Animator* a = w->GetAnimator();
        const bool waving = a->GetCurrentAnimatorStateInfo(0).IsName("Waving") || a->IsInTransition(0);
        if (!waving && waveOver < 0) waveOver = Time::time;
        if (waving) waveOver = -1;
        if (w->CurrentTarget()) started = Time::time;
    }
    ASSERT_GT(started, 0);
    ASSERT_GT(waveOver, 0);
    EXPECT_GE(started - waveOver, 0.1f - 1e-4f);
    EXPECT_LE(started - waveOver, 0.2f + 2 * kDt);
}

// SetTarget(none) in the start delay cancels the start.
TEST_F(NPCMovementTest, SetTargetNoneCancelsAPendingStart) {
    MakeEye({0, 10, -10}, {0, 0, 0});
    VXNPCMovement* w = MakeWalker({0, 0, 0});
    NPCMovementTarget* node = MakeNode({0, 0, 10});
    Frames(2);
    w->SetTarget(node);
    w->SetTarget(nullptr);
    RunFor(2);
    EXPECT_EQ(w->CurrentTarget(), nullptr);
    EXPECT_LT(Flat(w->Transf().position(), {0, 0, 0}), 0.01f);
}

// Unseen or suspended, it neither walks nor turns and its animator is off; a dead one ignores
// every gate.
TEST_F(NPCMovementTest, UnseenOrSuspendedWalkersStandStill) {
    Camera* eye = MakeEye({0, 10, -20}, {0, 0, 0});
    VXNPCMovement* w = MakeWalker({0, 0, 0});
    NPCMovementTarget* node = MakeNode({8, 0, 30});
    Frames(2);
    ASSERT_TRUE(w->IsVisible());
    w->BeginTarget(node);

    struct Step {
        const char* what;
        bool look;      // the camera looks at the walker
        bool suspend;   // the walker's cell suspends it
        bool walks;
    };
    const Step steps[] = {
        {"seen", true, false, true},
        {"camera turned away", false, false, false},
        {"seen again", true, false, true},
        {"suspended", true, true, false},
        {"resumed", true, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        eye->transform().LookAt(s.look ? w->Transf().position() : w->Transf().position() + Vector3(0, 200, -1000));
        if (s.suspend) w->Suspend(); else w->Resume();
        Frames(2);
        const Vector3 p = w->Transf().position();
        const Quaternion r = w->Transf().rotation();
        RunFor(0.5f);
        EXPECT_EQ(w->GetAnimator()->enabled(), s.walks);
        EXPECT_EQ(Flat(w->Transf().position(), p) > 0.2f, s.walks);
        if (!s.walks) {
            EXPECT_EQ(Quaternion::Angle(w->Transf().rotation(), r), 0.0f);
        }
    }
    w->SetDead(true);
    w->Suspend();
    EXPECT_FALSE(w->IsSuspended());
    w->SetVisible(false);
    EXPECT_TRUE(w->IsVisible());
    w->SetDead(false);
    EXPECT_TRUE(w->GetAnimator()->enabled());
}

// Skins and clothes are drawn from the choices; an empty list, or a body with one material,
// keeps what it has.
TEST_F(NPCMovementTest, LooksAreDrawnOnlyWhereThereAreChoicesAndMaterials) {
    struct Case {
        int skins, clothes, materials;
    };
    for (const Case& k : {Case{3, 2, 2}, Case{0, 2, 2}, Case{3, 0, 2}, Case{3, 2, 1}, Case{2, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << k.skins << " " << k.clothes << " " << k.materials);
        SceneObject* root = SceneObject::Create("Look");
        root->SetActive(false);
        auto* npc = root->AddComponent<NPCMovement>();
        auto* body = SceneObject::Create("Body", &root->transform())->AddComponent<SkinnedMeshRenderer>();
        std::vector<std::shared_ptr<Material>> own;
        for (int i = 0; i < k.materials; ++i) own.push_back(Material::Create("Standard"));
        body->SetSharedMaterials(own);
        for (int i = 0; i < k.skins; ++i) npc->Skins.push_back(Material::Create("Standard"));
        for (int i = 0; i < k.clothes; ++i) npc->Clothes.push_back(Material::Create("Standard"));
        root->SetActive(true);
        Frames(1);
        const auto& now = body->sharedMaterials();
        ASSERT_EQ(now.size(), own.size());
        const std::vector<std::shared_ptr<Material>>* lists[] = {&npc->Skins, &npc->Clothes};
        for (std::size_t i = 0; i < now.size() && i < 2; ++i) {
            const auto& choices = *lists[i];
            const bool drawn = std::find(choices.begin(), choices.end(), now[i]) != choices.end();
            EXPECT_EQ(drawn, !choices.empty()) << i;
            if (choices.empty()) {
                EXPECT_EQ(now[i], own[i]);
            }
        }
    }
}

// A node that changes the parent takes the walker under its Parent where it stands; the walk's
// callback hears its argument once, when the final node is reached.
TEST_F(NPCMovementTest, ChangeParentAndTheFinishCallback) {
    MakeEye({0, 20, -10}, {0, 0, 5});
    VXNPCMovement* w = MakeWalker({0, 0, 0});
    SceneObject* tram = SceneObject::Create("Tram");
    tram->transform().SetPosition({3, 0, 0});
    NPCMovementTarget* a = MakeNode({0, 0, 4});
    NPCMovementTarget* b = MakeNode({0, 0, 8});
    a->ChangeParent = true;
    a->Parent = &tram->transform();
    a->NextTargets = {b};
    Frames(2);
    std::vector<int> heard;
    w->SetTarget(a, [&heard](const QVObject& arg) { heard.push_back(arg.As<int>()); }, QVObject(7));
    Vector3 before = w->Transf().position();
    bool reparented = false;
    for (int i = 0; i < 60 * 20 && heard.empty(); ++i) {
        Frames(1);
        if (!reparented && w->Transf().parent() == &tram->transform()) {
            reparented = true;
            EXPECT_LT(Flat(w->Transf().position(), before), 0.1f) << "re-attached where it stood";
        }
        before = w->Transf().position();
    }
    EXPECT_TRUE(reparented);
    EXPECT_EQ(heard, std::vector<int>{7});
    RunFor(1);
    EXPECT_EQ(heard.size(), 1u);
}
