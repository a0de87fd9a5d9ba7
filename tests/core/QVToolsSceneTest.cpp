/*
 * Checks the QVTools helpers that act on live engine objects: bounds from box colliders, copied
 * materials, ignored collisions and one-shot sounds. The fixture resets the engine and the
 * LocalPlayer instance before and after each test, because both are shared by the tests. Each test
 * sets up a few objects, calls one helper and reads the effect back.
 */
#include <gtest/gtest.h>

#include "core/LocalPlayer.h"
#include "core/QVTools.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"

namespace {
class QVToolsEngineLinks : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
    }
    void TearDown() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
    }
};
}  // namespace

TEST_F(QVToolsEngineLinks, CalculateBoundsCoversActiveBoxCollidersOnly) {
    auto* truck = SceneObject::Create("truck");
    truck->transform().SetPosition({10, 0, 0});
    auto* cab = SceneObject::Create("cab", &truck->transform());
    cab->transform().SetLocalPosition({0, 1, 2});
    cab->AddComponent<BoxCollider>();  // unit box
    auto* hidden = SceneObject::Create("hidden", &truck->transform());
    hidden->transform().SetLocalPosition({0, 0, 50});
    hidden->AddComponent<BoxCollider>();
    // Its box would reach z = 50.5, so an inactive child counted by mistake would show in the 2.5
    // below.
    hidden->SetActive(false);
    truck->AddComponent<SphereCollider>();  // not a box: left out

    const Bounds b = QVTools::CalculateBounds(*truck);
    // The cab's box spans z from 1.5 to 2.5 (centre 2, half size 0.5). The minimum is still 0
    // because the bounds grow from the truck's own position; the sphere there would have pushed it
    // below 0.
    EXPECT_NEAR(b.min().z, 0.0f, 1e-3f) << "starts at the object's position";
    EXPECT_NEAR(b.max().z, 2.5f, 1e-3f);
    EXPECT_NEAR(b.max().y, 1.5f, 1e-3f);
    EXPECT_NEAR(b.center.x, 10.0f, 1e-3f);
}

TEST_F(QVToolsEngineLinks, CopyMaterialTakesShaderAndProperties) {
    Material source("Unlit/Color");
    source.SetFloat("_Glossiness", 0.25f);
    Material destination("Standard");
    QVTools::CopyMaterial(destination, source);
    EXPECT_EQ(destination.shader(), "Unlit/Color");
    EXPECT_FLOAT_EQ(destination.GetFloat("_Glossiness"), 0.25f);
}

TEST_F(QVToolsEngineLinks, IgnoreCollisionWalksChildrenWhenAsked) {
    auto* other = SceneObject::Create("other");
    auto* col = other->AddComponent<BoxCollider>();
    auto* root = SceneObject::Create("root");
    auto* own = root->AddComponent<BoxCollider>();
    auto* child = SceneObject::Create("child", &root->transform());
    auto* childCol = child->AddComponent<BoxCollider>();

    // Without the last flag just the object's own colliders are paired with col, so the child
    // still collides.
    QVTools::IgnoreCollision(*root, *col, true, false);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*own, *col));
    EXPECT_FALSE(Physics::GetIgnoreCollision(*childCol, *col));
    QVTools::IgnoreCollision(*root, *col, true, true);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*childCol, *col));
    // A false third argument undoes the ignoring, again for the children too.
    QVTools::IgnoreCollision(*root, *col, false, true);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*own, *col));
    EXPECT_FALSE(Physics::GetIgnoreCollision(*childCol, *col));
}

TEST_F(QVToolsEngineLinks, PlayOneShotUsesTheSoundEffectVolume) {
    LocalPlayer::Instance().SoundFxVolume = 0.3f;
    auto* o = SceneObject::Create("o");
    auto* audio = o->AddComponent<AudioSource>();
    auto clip = AudioClip::Create("horn", 1.0f);
    QVTools::PlayOneShot(*audio, clip);
    // The volume is set on the source itself, so it stays at 0.3 after the call.
    EXPECT_FLOAT_EQ(audio->volume, 0.3f);
    ASSERT_FALSE(audio->oneShots().empty());
}
