/*
 * Checks the transform hierarchy in two ways. The first tests use poses small enough to work out
 * by hand, covering composition, reparenting, activation and sibling order. The last one makes
 * random edits to a forest of objects and compares the world values the transforms return with
 * values recomputed from the local ones by the Model functions. Hand-worked results are compared
 * with a tolerance, the random ones bit for bit.
 */
#include <cstring>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
// The tolerance absorbs float rounding: a rotation by 90 degrees does not land exactly on the
// axes.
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

    // Scale first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns to (2, 0,
    // 0) and moves to (12, 0, 0). The inverse below undoes these steps in the opposite order.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // Setting the world pose writes the local pose under the parent.
    child->transform().SetPosition({10, 4, 0});
    // Relative to the parent the point is (0, 4, 0); the turn about Y leaves it as it is and the
    // scale of 2 halves it.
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
    // 1 - 5 = -4 on X: the local position absorbs the offset of the new parent so that the world
    // position stays.
    ExpectNear(b->transform().localPosition(), {-4, 2, 3});

    b->transform().SetParent(nullptr, true);
    ExpectNear(b->transform().position(), {1, 2, 3});

    // With false the local values stay and the world pose moves: local (1, 2, 3), left by the
    // detaching above, under (5, 0, 0) gives (6, 2, 3).
    b->transform().SetParent(&a->transform(), false);
    ExpectNear(b->transform().position(), {6, 2, 3});

    LogCapture log;
    // b already sits under a, so this would close a loop and walks up the parents would not end.
    // The refusal leaves a without a parent.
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
    // The object's own active flag is untouched; it is the new parent that switches it off.
    // Activating that parent later brings OnEnable alone, with no second Awake.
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
    // Moving b to the front pushes a from index 0 to 1.
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_NE(root->transform().Find("b/c"), nullptr);
    EXPECT_EQ(root->transform().Find("c"), nullptr) << "a plain name looks at direct children only";
}

namespace {
// The world pose recomputed from the local values and the chain of parents, as the transform
// defines it, with nothing kept.
Vector3 ChainPoint(const Transform& t, Vector3 p) {
    for (const Transform* at = &t; at; at = at->parent())
        p = at->localPosition() + at->localRotation() * Vector3::Scale(at->localScale(), p);
    return p;
}
// An object's own rotation and scale do not affect where it is, so the chain starts at the parent.
Vector3 ModelPosition(const Transform& t) { return t.parent() ? ChainPoint(*t.parent(), t.localPosition()) : t.localPosition(); }
// The parent's rotation stands on the left; quaternion products do not commute.
Quaternion ModelRotation(const Transform& t) {
    return t.parent() ? ModelRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
// A plain product per component that takes no account of rotations between the levels.
Vector3 ModelScale(const Transform& t) {
    return t.parent() ? Vector3::Scale(ModelScale(*t.parent()), t.localScale()) : t.localScale();
}
Matrix4x4 ModelMatrix(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? ModelMatrix(*t.parent()) * local : local;
}

// Stricter than ==: 0.0 and -0.0 count as different, while a NaN equals another with the same
// bits. Comparing raw memory needs types without padding.
template <class T>
bool Bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// World pose of one object at one moment, with the version it showed then. Model and Kept fill it
// by position, so the order of the fields matters.
struct Seen {
    Vector3 position, scale;
    Quaternion rotation;
    Matrix4x4 matrix;
    std::uint32_t version = 0;
};

// Leaves the version out on purpose: the test needs to know whether the pose changed before it
// judges the version.
bool SamePose(const Seen& a, const Seen& b) {
    return Bits(a.position, b.position) && Bits(a.scale, b.scale) && Bits(a.rotation, b.rotation) &&
           Bits(a.matrix, b.matrix);
}

// Reads no world value from the transform, apart from the version, which cannot be recomputed.
Seen Model(const Transform& t) { return {ModelPosition(t), ModelScale(t), ModelRotation(t), ModelMatrix(t), t.poseVersion()}; }
// Braced initializers are evaluated from left to right, so the version is read after the four
// world values.
Seen Kept(const Transform& t) { return {t.position(), t.lossyScale(), t.rotation(), t.localToWorldMatrix(), t.poseVersion()}; }
}  // namespace

// Random edits of local values, world values and parents on a small forest, with reads of random
// world values in between (so that some are kept and some are not): every world value read
// equals, bit for bit, the one recomputed from the chain, and an object whose world pose changed
// shows a new version.
TEST_F(EngineTest, KeptWorldPosesEqualRecomputedOnesAfterRandomEdits) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine::Reset();
        // Fixed seeds repeat the same choices, so a failure can be run again.
        Random::InitState(seed);
        std::vector<Transform*> all;
        for (int i = 0; i < 24; ++i) {
            // Parents come from the objects already made, which rules out cycles; about two in
            // three get one. The check on i comes first because the list is still empty for the
            // first object.
            Transform* parent = i > 0 && Random::Range(0, 3) != 0 ? all[Random::Range(0, i)] : nullptr;
            all.push_back(&SceneObject::Create("o" + std::to_string(i), parent)->transform());
        }
        auto pick = [&] { return all[Random::Range(0, static_cast<int>(all.size()))]; };
        auto randomVector = [](float range) {
            return Vector3(Random::Range(-range, range), Random::Range(-range, range), Random::Range(-range, range));
        };
        auto randomRotation = [] { return Quaternion::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f)); };
        std::vector<Seen> seen;
        for (Transform* t : all) seen.push_back(Kept(*t));  // the version counts changes after a read

        for (int round = 0; round < 400; ++round) {
            Transform* t = pick();
            // Gives 0 to 7, the upper bound being excluded, so 7 falls to the default.
            switch (Random::Range(0, 8)) {
                case 0: t->SetLocalPosition(randomVector(20)); break;
                case 1: t->SetLocalRotation(randomRotation()); break;
                case 2: t->SetLocalScale(Vector3(Random::Range(0.5f, 2.0f), Random::Range(0.5f, 2.0f), Random::Range(0.5f, 2.0f))); break;
                case 3: t->SetPosition(randomVector(50)); break;
                case 4: t->SetRotation(randomRotation()); break;
                case 5: t->Rotate(randomVector(30)); break;
                case 6: {
                    Transform* parent = Random::Range(0, 4) == 0 ? nullptr : pick();
                    // The object itself or one of its descendants would form a cycle, so such a
                    // pick makes it a root instead.
                    if (parent == t || (parent && parent->IsChildOf(*t))) parent = nullptr;
                    t->SetParent(parent, Random::Range(0, 2) == 0);
                    break;
                }
                default: t->SetLocalPosition(t->localPosition()); break;  // the same value: nothing changes
            }
            // Read a few world values, so that some objects keep them and others do not.
            for (int r = 0; r < 4; ++r) {
                const Transform& read = *pick();
                switch (Random::Range(0, 4)) {
                    case 0: EXPECT_TRUE(Bits(read.position(), ModelPosition(read))); break;
                    case 1: EXPECT_TRUE(Bits(read.rotation(), ModelRotation(read))); break;
                    case 2: EXPECT_TRUE(Bits(read.lossyScale(), ModelScale(read))); break;
                    default: EXPECT_TRUE(Bits(read.localToWorldMatrix(), ModelMatrix(read))); break;
                }
            }
            // The full check reads all world values of all objects. Done in every round, it would
            // leave no object with unread changes piling up over several edits.
            if (round % 10 != 9) continue;
            for (std::size_t i = 0; i < all.size(); ++i) {
                const Transform& o = *all[i];
                const Seen now = Model(o);
                // now is filled first, so its version comes from before these world reads. ASSERT
                // ends the test at the first mismatch, as the later ones would mostly repeat it.
                ASSERT_TRUE(SamePose(Kept(o), now)) << o.sceneObject().name << " in round " << round;
                // Checked in one direction: a changed pose needs a new version, but a new version
                // with an unchanged pose is accepted.
                if (!SamePose(now, seen[i])) {
                    EXPECT_NE(now.version, seen[i].version) << o.sceneObject().name << " moved without a new version";
                }
                seen[i] = now;
            }
        }
    }
}
