#include "EngineTestSupport.h"
#include "platform/engine/Log.h"

namespace {
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_TRUE(Vector3::Equals(a, b, 1e-4f))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}
}  // namespace

TEST_F(EngineTest, WorldPoseComposesThroughParents) {
    auto* parent = SceneObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // forward becomes +X
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = SceneObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 1});

    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // Setting the world pose writes the local pose under the parent.
    child->transform().SetPosition({10, 4, 0});
    ExpectNear(child->transform().localPosition(), {0, 2, 0});
    ExpectNear((parent->transform().localToWorldMatrix()).MultiplyPoint({0, 0, 1}), {12, 0, 0});
}

TEST_F(EngineTest, ReparentingKeepsOrDropsTheWorldPose) {
    auto* a = SceneObject::Create("a");
    a->transform().SetPosition({5, 0, 0});
    auto* b = SceneObject::Create("b");
    b->transform().SetPosition({1, 2, 3});

    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 2, 3});
    ExpectNear(b->transform().localPosition(), {-4, 2, 3});

    b->transform().SetParent(nullptr, true);
    ExpectNear(b->transform().position(), {1, 2, 3});

    b->transform().SetParent(&a->transform(), false);
    ExpectNear(b->transform().position(), {6, 2, 3});

    LogCapture log;
    a->transform().SetParent(&b->transform());
    EXPECT_TRUE(log.ContainsError("own child")) << "a cycle is refused";
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(EngineTest, ReparentingUnderAnInactiveObjectDisables) {
    auto* off = SceneObject::Create("off");
    off->SetActive(false);
    auto* o = SceneObject::Create("o");
    o->AddComponent<Recorder>("r");
    TakeJournal();
    o->transform().SetParent(&off->transform());
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"r:OnDisable"}));
    EXPECT_FALSE(o->activeInHierarchy());
    off->SetActive(true);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"r:OnEnable"}));
}

TEST_F(EngineTest, SiblingOrderAndPathLookUp) {
    auto* root = SceneObject::Create("root");
    auto* a = SceneObject::Create("a", &root->transform());
    auto* b = SceneObject::Create("b", &root->transform());
    SceneObject::Create("c", &b->transform());
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_NE(root->transform().Find("b/c"), nullptr);
    EXPECT_EQ(root->transform().Find("c"), nullptr) << "a plain name looks at direct children only";
}
