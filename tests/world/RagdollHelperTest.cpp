#include "world/RagdollHelper.h"

#include <gtest/gtest.h>

#include "PedestrianTestSupport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <cmath>

using RagdollHelperTest = PedestrianTest;

namespace {
Rigidbody* HipsBody(VXNPCMovement* w) { return w->Transf().Find("Hips")->sceneObject().GetComponent<Rigidbody>(); }
}  // namespace

// On only from animated, off only from ragdolled: the bones' bodies follow, and so does the
// animator; a call that changes nothing leaves everything as it was.
TEST_F(RagdollHelperTest, RagdollSwitchesOnlyBetweenItsTwoStates) {
    VXNPCMovement* w = MakeWalker({0, 0, 0});
    Frames(1);
    RagdollHelper* rh = w->RH();
    ASSERT_NE(rh, nullptr);
    ASSERT_EQ(rh->BodyParts().size(), 2u) << "hips and head are tagged";
    EXPECT_EQ(rh->SkeletonRoot()->name, "Hips");
    struct Step {
        bool set;
        RagdollHelper::RagdollState state;
    };
    const Step steps[] = {
        {false, RagdollHelper::RagdollState::animated},  // off while animated: nothing
        {true, RagdollHelper::RagdollState::ragdolled},
        {true, RagdollHelper::RagdollState::ragdolled},  // twice on: nothing more
        {false, RagdollHelper::RagdollState::animated},
        {false, RagdollHelper::RagdollState::animated},
    };
    for (const Step& s : steps) {
        rh->SetRagdolled(s.set);
        const bool ragdolled = s.state == RagdollHelper::RagdollState::ragdolled;
        EXPECT_EQ(rh->State(), s.state);
        EXPECT_EQ(rh->Ragdolled(), ragdolled);
        EXPECT_EQ(HipsBody(w)->isKinematic(), !ragdolled);
        EXPECT_EQ(w->GetAnimator()->enabled(), !ragdolled);
        // The bones' colliders count only once they fall; standing, the controller is the body.
        for (const char* bone : {"Hips", "Hips/Head"})
            EXPECT_EQ(w->Transf().Find(bone)->sceneObject().GetComponent<BoxCollider>()->enabled(), ragdolled) << bone;
    }
}

// Ragdolled, the hips fall to the ground; up again, the bones are back in their pose.
TEST_F(RagdollHelperTest, RagdolledBonesFallAndGetUpInPose) {
    VXNPCMovement* w = MakeWalker({0, 0, 0});
    Frames(1);
    Transform* hips = w->Transf().Find("Hips");
    const Vector3 standing = hips->localPosition();
    w->RH()->SetRagdolled(true);
    RunFor(1.5f);
    EXPECT_LT(hips->position().y, 0.4f) << "the hips lie on the ground";
    w->RH()->SetRagdolled(false);
    EXPECT_TRUE(Vector3::Distance(hips->localPosition(), standing) < 1e-4f);
}

// Death takes the skeleton to the dead layer, switches the controller and the hit volume off
// and ragdolls; life brings all of it back.
TEST_F(RagdollHelperTest, DeathAndLifeSwitchLayersCollidersAndRagdoll) {
    MakeEye({0, 5, -10}, {0, 0, 0});  // seen: alive again, its animator comes back on
    VXNPCMovement* w = MakeWalker({0, 0, 0});
    Frames(1);
    SceneObject* head = w->Transf().Find("Hips/Head") ? &w->Transf().Find("Hips/Head")->sceneObject() : nullptr;
    ASSERT_NE(head, nullptr);
    w->HitTrigger->transform().SetLocalPosition({0, 0.3f, 0});
    struct Step {
        bool dead;
        int layer;
    };
    for (const Step& s : {Step{true, VXLayers::NPCDead}, Step{false, VXLayers::NPC}}) {
        SCOPED_TRACE(s.dead);
        w->SetDead(s.dead);
        EXPECT_EQ(w->IsDead(), s.dead);
        EXPECT_EQ(w->RH()->SkeletonRoot()->layer, s.layer);
        EXPECT_EQ(head->layer, s.layer);
        EXPECT_EQ(w->Controller()->enabled(), !s.dead);
        EXPECT_EQ(w->HitTrigger->enabled(), !s.dead);
        EXPECT_EQ(w->RH()->Ragdolled(), s.dead);
        EXPECT_EQ(w->GetAnimator()->enabled(), !s.dead);
        EXPECT_EQ(w->CurrentTarget(), nullptr);
    }
    EXPECT_EQ(w->HitTrigger->transform().localPosition(), Vector3::zero);
}

// A push goes to the first bone of the name, depth first, lasts a quarter second, and a later
// push replaces it; a name no bone has changes nothing.
TEST_F(RagdollHelperTest, PushGoesToTheFirstBoneOfTheNameForAQuarterSecond) {
    VXNPCMovement* w = MakeWalker({0, 30, 0});  // in the air: no ground in the way
    Transform* hips = w->Transf().Find("Hips");
    SceneObject* twin = SceneObject::Create("Hips", hips);  // a second bone named Hips, deeper
    twin->tag = "Skeleton";
    twin->AddComponent<Rigidbody>()->SetKinematic(true);
    Frames(1);
    RagdollHelper* rh = w->RH();
    Physics::gravity = Vector3::zero;
    rh->SetRagdolled(true);
    rh->AddForce({1, 0, 0}, "Hips");
    EXPECT_EQ(rh->PushTarget(), HipsBody(w));
    rh->AddForce({0, 0, 5}, "Nobody");
    EXPECT_EQ(rh->PushTarget(), HipsBody(w));
    const float start = Time::time;
    RunFor(0.1f);
    rh->AddForce({0, 1, 0}, "Hips");  // replaces the first: its own 0.25 s from now
    const float second = Time::time;
    RunFor(0.5f);
    const Vector3 v = HipsBody(w)->velocity();
    const float frames = std::round((second - start) / kDt);
    EXPECT_NEAR(v.x, frames, 1.5f) << "one change of velocity per frame of the first push";
    EXPECT_NEAR(v.y, RagdollHelper::kPushTime / kDt, 1.5f) << "a whole quarter second of the second";
    EXPECT_NEAR(v.z, 0, 1e-4f);
}

// The get-up flags are cleared after every frame's animation.
TEST_F(RagdollHelperTest, GetUpFlagsAreClearedEveryFrame) {
    VXNPCMovement* w = MakeWalker({0, 0, 0});
    Frames(1);
    for (const char* flag : {"GetUpFromBelly", "GetUpFromBack"}) {
        w->GetAnimator()->SetBool(flag, true);
        Frames(1);
        EXPECT_FALSE(w->GetAnimator()->GetBool(flag)) << flag;
    }
}

// A vehicle that runs into a walker knocks it down; one that only nudges it does not, nor does
// a body that is not a vehicle.
TEST_F(RagdollHelperTest, AWalkerHitByAVehicleFalls) {
    struct Case {
        const char* what;
        int layer;
        float speed;
        bool falls;
    };
    const Case cases[] = {
        {"truck at 8 m/s", VXLayers::PlayerVehicle, 8, true},
        {"car at 6 m/s", VXLayers::Traffic, 6, true},
        {"truck creeping at 1 m/s", VXLayers::PlayerVehicle, 1, false},
        {"a crate at 8 m/s", VXLayers::Default, 8, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine::Reset();
        SetUp();
        Physics::gravity = Vector3::zero;
        MakeEye({0, 5, -10}, {0, 0, 0});
        VXNPCMovement* w = MakeWalker({0, 0, 0});
        Frames(1);
        SceneObject* v = SceneObject::Create("Vehicle");
        v->layer = k.layer;
        v->transform().SetPosition({-3, 1, 0});
        v->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 2});
        auto* body = v->AddComponent<Rigidbody>();
        body->SetMass(3000);
        body->SetVelocity({k.speed, 0, 0});
        RunFor(3.0f / k.speed);
        EXPECT_EQ(w->IsDead(), k.falls);
        EXPECT_EQ(w->RH()->Ragdolled(), k.falls);
    }
}
