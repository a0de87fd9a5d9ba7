#include <gtest/gtest.h>

#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace {
// Two bones along +X, each one unit long, and a strip of vertices on them: at the root, at the
// joint (shared half and half) and at the tip.
struct Arm {
    SceneObject* root;
    Transform* upper;
    Transform* lower;
    SkinnedMeshRenderer* renderer;
};

Arm MakeArm() {
    Arm arm;
    arm.root = SceneObject::Create("Arm");
    arm.upper = &SceneObject::Create("Upper", &arm.root->transform())->transform();
    arm.lower = &SceneObject::Create("Lower", arm.upper)->transform();
    arm.lower->SetLocalPosition({1, 0, 0});
    auto mesh = Mesh::Create();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    std::vector<BoneWeight> w(3);
    w[0].boneIndex[0] = 0, w[0].weight[0] = 1;
    w[1].boneIndex[0] = 0, w[1].weight[0] = 0.5f, w[1].boneIndex[1] = 1, w[1].weight[1] = 0.5f;
    w[2].boneIndex[0] = 1, w[2].weight[0] = 1;
    mesh->SetBoneWeights(w);
    mesh->SetBindposes({Matrix4x4::identity, Matrix4x4::Translate({-1, 0, 0})});
    mesh->SetTriangles({0, 1, 2});
    SceneObject* body = SceneObject::Create("Body", &arm.root->transform());
    arm.renderer = body->AddComponent<SkinnedMeshRenderer>();
    arm.renderer->sharedMesh = mesh;
    arm.renderer->SetBones({arm.upper, arm.lower});
    return arm;
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}
}  // namespace

class SkinnedMeshRendererTest : public RenderTest {};

TEST_F(SkinnedMeshRendererTest, VerticesFollowTheirBonesByWeight) {
    Arm arm = MakeArm();
    arm.root->transform().SetPosition({0, 5, 0});
    std::vector<Vector3> posed;
    ASSERT_TRUE(arm.renderer->BakeWorldVertices(posed));
    ExpectNear(posed[2], {2, 5, 0});  // the bind pose, where the object stands
    // The elbow bends 90 degrees: the tip swings up, the joint vertex stays (both bones agree).
    arm.lower->SetLocalRotation(Quaternion::AngleAxis(90, Vector3::forward));
    ASSERT_TRUE(arm.renderer->BakeWorldVertices(posed));
    ExpectNear(posed[0], {0, 5, 0});
    ExpectNear(posed[1], {1, 5, 0});
    ExpectNear(posed[2], {1, 6, 0});
    // The shoulder moves the lot; the joint vertex is the average of what each bone says.
    arm.upper->SetLocalPosition({0, 0, 3});
    arm.lower->SetLocalPosition({2, 0, 0});  // stretched: the joint vertex is torn between them
    ASSERT_TRUE(arm.renderer->BakeWorldVertices(posed));
    ExpectNear(posed[0], {0, 5, 3});
    ExpectNear(posed[1], {1.5f, 5, 3});
}

TEST_F(SkinnedMeshRendererTest, WithoutBonesOrWeightsItIsNotSkinned) {
    Arm arm = MakeArm();
    std::vector<Vector3> posed;
    arm.renderer->SetBones({});
    EXPECT_FALSE(arm.renderer->isSkinned());
    EXPECT_FALSE(arm.renderer->BakeWorldVertices(posed));
    arm.renderer->SetBones({arm.upper, arm.lower});
    EXPECT_TRUE(arm.renderer->isSkinned());
    SceneObject::DestroyImmediate(&arm.lower->sceneObject());  // a destroyed bone keeps its bind pose
    ASSERT_TRUE(arm.renderer->BakeWorldVertices(posed));
    ExpectNear(posed[2], {2, 0, 0});
}

TEST_F(SkinnedMeshRendererTest, TheRasteriserDrawsTheMeshPosed) {
    // A box skinned to one bone; the bone moves the box to the right of where the mesh says.
    SceneObject* root = SceneObject::Create("Figure");
    Transform* bone = &SceneObject::Create("Bone", &root->transform())->transform();
    auto mesh = Mesh::CreateBox({1, 1, 1});
    mesh->SetBoneWeights(std::vector<BoneWeight>(mesh->vertices().size(), BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}));
    mesh->SetBindposes({Matrix4x4::identity});
    SceneObject* body = SceneObject::Create("Body", &root->transform());
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->SetBones({bone});
    skin->SetSharedMaterial(Unlit(Color::red));
    Camera* camera = TopDownCamera();
    bone->SetLocalPosition({2, 0, 0});
    camera->Render();
    const Image& picture = camera->targetTexture->image();
    // 10 pixels per unit from the centre: the box now covers x 1.5..2.5, not -0.5..0.5.
    EXPECT_EQ(picture.GetPixel(70, 50), Color32(255, 0, 0, 255));
    EXPECT_NE(picture.GetPixel(50, 50), Color32(255, 0, 0, 255));
}
