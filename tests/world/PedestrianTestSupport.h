/*
 * Builds the small world that pedestrian tests run in: ground, walkers, target nodes and a main
 * camera. SetUp resets the engine, then seeds the random numbers, applies the layers and lays the
 * ground. MakeWalker creates an inactive root, lets BuildWalker hang the parts on it and activates
 * it last. Frames and RunFor then move the engine on in steps of kDt. The helpers are static and
 * keep no state of their own; what they create lives in the engine's scene.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "world/NPCHelper.h"
#include "world/RagdollHelper.h"
#include "world/VXLayers.h"
#include "world/VXNPCMovement.h"

// A stand-in pedestrian on the authored controller (walk with root motion, idle, wave): a
// character controller, a tagged hips bone with a kinematic body, and a visible body with the
// hit volume; ground to walk on and a main camera to be seen by.
class PedestrianTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Random::InitState(25);
        VXLayers::Apply();
        // A failed ASSERT leaves SetUp at once, so no ground is made and gtest skips the test
        // body. Fixtures that use BuildWalker without this SetUp get no such check of the
        // controller.
        ASSERT_NE(Controller(), nullptr) << "HYDRANT_CONTENT names the content folder";
        MakeGround();
    }
    void TearDown() override { Engine::Reset(); }

public:  // the pieces, for other fixtures too
    static void MakeGround() {
        SceneObject* ground = SceneObject::Create("Ground");
        auto* box = ground->AddComponent<BoxCollider>();
        // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
        box->SetSize({400, 1, 400});
        box->SetCenter({0, -0.5f, 0});
    }


    // The authored pedestrian controller.
    static std::shared_ptr<AnimatorController> Controller() {
        const char* content = std::getenv("HYDRANT_CONTENT");
        return content ? AnimationLibrary::Content(content).Controller("Pedestrian") : nullptr;
    }

    // Builds the stand-in pedestrian on root (inactive, so it wakes whole).
    template <class Walker = VXNPCMovement>
    static Walker* BuildWalker(SceneObject& root) {
        // Height 1.8 around a centre at 0.9 puts the capsule's foot at the root's origin, so a
        // walker placed at y = 0 stands on the ground.
        auto* cc = root.AddComponent<CharacterController>();
        cc->SetRadius(0.3f);
        cc->SetHeight(1.8f);
        cc->SetCenter({0, 0.9f, 0});
        SceneObject* hips = SceneObject::Create("Hips", &root.transform());
        // The tag makes a bone one of RagdollHelper's body parts; the ragdoll tests expect exactly
        // two, hips and head.
        hips->tag = "Skeleton";
        hips->layer = VXLayers::NPC;
        hips->transform().SetLocalPosition({0, 0.95f, 0});
        hips->AddComponent<Rigidbody>();
        hips->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.2f});
        SceneObject* head = SceneObject::Create("Head", &hips->transform());
        head->tag = "Skeleton";
        head->layer = VXLayers::NPC;
        head->transform().SetLocalPosition({0, 0.6f, 0});
        head->AddComponent<BoxCollider>()->SetSize({0.2f, 0.25f, 0.2f});
        root.AddComponent<Animator>()->SetController(Controller());
        root.AddComponent<RagdollHelper>();
        auto* walker = root.AddComponent<Walker>();
        SceneObject* body = SceneObject::Create("Body", &root.transform());
        body->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox({0.5f, 1.8f, 0.4f}, {0, 0.9f, 0});
        body->AddComponent<MeshRenderer>();
        // Half its width is 0.45 against the capsule's radius of 0.3, so the volume stands out
        // 0.15 on each side.
        auto* hit = body->AddComponent<BoxCollider>();
        hit->SetTrigger(true);
        hit->SetSize({0.9f, 1.8f, 0.9f});  // reaches past the capsule, so a vehicle meets it first
        hit->SetCenter({0, 0.9f, 0});
        walker->HitTrigger = hit;
        // For a Walker not derived from VXNPCMovement this statement is discarded at compile time,
        // so the assignment need not fit its type. Such a type still needs a HitTrigger field.
        if constexpr (std::is_base_of_v<VXNPCMovement, Walker>) body->AddComponent<NPCHelper>()->NPC = walker;
        return walker;
    }

    template <class Walker = VXNPCMovement>
    static Walker* MakeWalker(Vector3 at, float heading = 0) {
        SceneObject* root = SceneObject::Create("Walker");
        root->SetActive(false);
        root->transform().SetPosition(at);
        root->transform().SetRotation(Quaternion::Euler(0, heading, 0));
        Walker* walker = BuildWalker<Walker>(*root);
        root->SetActive(true);
        return walker;
    }

    // The main camera at `at`, looking at `look`.
    static Camera* MakeEye(Vector3 at, Vector3 look) {
        SceneObject* eye = SceneObject::Create("Eye");
        eye->tag = "MainCamera";
        eye->transform().SetPosition(at);
        eye->transform().LookAt(look);
        return eye->AddComponent<Camera>();
    }

    static NPCMovementTarget* MakeNode(Vector3 at, float heading = 0) {
        SceneObject* o = SceneObject::Create("Node");
        o->transform().SetPosition(at);
        o->transform().SetRotation(Quaternion::Euler(0, heading, 0));
        return o->AddComponent<NPCMovementTarget>();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(kDt);
    }
    // Runs whole frames, so it can overshoot by part of a frame. The tolerance absorbs rounding in
    // the summed steps: 0.1 s ends after 6 frames, without a seventh when the sum lands just below
    // 0.1.
    static void RunFor(float seconds) {
        const float end = Time::time + seconds;
        while (Time::time < end - 1e-4f) Engine::Frame(kDt);
    }
    // The push test also counts in this step: a quarter second is 15 frames.
    static constexpr float kDt = 1.0f / 60.0f;
};
