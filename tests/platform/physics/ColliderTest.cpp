/*
 * Checks how colliders report bounds, answer rays and meet bodies, and when a change to them
 * reaches the physics world. The tests build small scenes with the fixture's helpers, advance them
 * with Step and probe them with Physics::Raycast or the contact journal. Two timings run through
 * them: a change made by a collider's own setter, such as SetSize or SetMesh, is expected in the
 * very next ray, while one written to a Transform or a layer is looked for after a step.
 */
#include <functional>

#include "PhysicsTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"

TEST_F(PhysicsTest, ShapesBoundTheirScaledTurnedGeometry) {
    struct Case {
        const char* what;
        std::function<void(SceneObject&)> make;
        Vector3 min, max;
    };
    const Case cases[] = {
        {"capsule along x",
         [](SceneObject& o) {
             // Direction 0 is the x axis, and the height counts the round ends: 3 / 2 gives the
             // 1.5 either side on x, while y and z get just the radius.
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetDirection(0);
             c->SetHeight(3);
             c->SetRadius(0.5f);
         },
         {-1.5f, -0.5f, -0.5f},
         {1.5f, 0.5f, 0.5f}},
        {"capsule along y, off centre",
         [](SceneObject& o) {
             // Height, radius and direction keep their defaults, so the expected box pins those
             // too: 2 tall and 0.5 in radius along y, lifted by the centre to 0..2.
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetCenter(Vector3(0, 1, 0));
         },
         {-0.5f, 0, -0.5f},
         {0.5f, 2, 0.5f}},
        {"sphere scaled by its largest axis",
         [](SceneObject& o) {
             // A sphere stays round under uneven scale: radius 0.5 times the largest factor, 3,
             // gives 1.5 on x and z as well as y.
             o.transform().SetLocalScale(Vector3(1, 3, 2));
             o.AddComponent<SphereCollider>()->SetRadius(0.5f);
         },
         {-1.5f, -1.5f, -1.5f},
         {1.5f, 1.5f, 1.5f}},
        {"box with centre and scale",
         [](SceneObject& o) {
             // Scale applies to the centre as well as the size: the centre goes from 0.5 to 1 and
             // the half height from 0.5 to 1, hence y from 0 to 2.
             o.transform().SetLocalScale(Vector3(2, 2, 2));
             auto* b = o.AddComponent<BoxCollider>();
             b->SetCenter(Vector3(0, 0.5f, 0));
             b->SetSize(Vector3(1, 1, 1));
         },
         {-1, 0, -1},
         {1, 2, 1}},
        {"box turned a quarter about up",
         [](SceneObject& o) {
             // The quarter turn swaps the extents: 4 along x becomes 2 either side on z, and 2
             // along z becomes 1 either side on x.
             o.transform().SetRotation(Quaternion::Euler(0, 90, 0));
             o.AddComponent<BoxCollider>()->SetSize(Vector3(4, 1, 2));
         },
         {-1, -0.5f, -2},
         {1, 0.5f, 2}},
    };
    for (const Case& c : cases) {
        // Gives each case an empty engine. No step runs before the bounds are read, so they must
        // already reflect the transform and the setters.
        SetUp();
        SceneObject* o = SceneObject::Create(c.what);
        c.make(*o);
        const Bounds b = o->GetComponent<Collider>()->bounds();
        EXPECT_TRUE(Vector3::Equals(b.min(), c.min, 1e-3f)) << c.what;
        EXPECT_TRUE(Vector3::Equals(b.max(), c.max, 1e-3f)) << c.what;
    }
}

TEST_F(PhysicsTest, ACapsuleBodyLiesDownAndRaysFindIt) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    SceneObject* log = SceneObject::Create("Log");
    log->transform().SetPosition(Vector3(0, 2, 0));
    auto* capsule = log->AddComponent<CapsuleCollider>();
    // Direction 2 is z. The ground's top is at y = 0, so a capsule lying on its side rests with
    // its centre one radius up, at 0.3.
    capsule->SetDirection(2);
    capsule->SetHeight(4);
    capsule->SetRadius(0.3f);
    Body(log, 30);
    Step(150);
    EXPECT_NEAR(log->transform().position().y, 0.3f, 0.02f);
    RaycastHit hit;
    // At z = 1.5 the ray meets the straight part, which reaches 4 / 2 - 0.3 = 1.7 from the centre,
    // so the surface is a full diameter up, 0.6. Further out the round end would be lower.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 1.5f), Vector3::down, hit));
    EXPECT_EQ(hit.collider, capsule);
    EXPECT_NEAR(hit.point.y, 0.6f, 0.03f);
}

TEST_F(PhysicsTest, ChangesToACollidersShapeTakeEffect) {
    SceneObject* wall = Box("Wall", Vector3(0, 0, 5), Vector3::one);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // No step follows: the near face must go from 5 - 0.5 to 5 - 1.5 at once.
    wall->GetComponent<BoxCollider>()->SetSize(Vector3(1, 1, 3));
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    wall->transform().SetLocalScale(Vector3(1, 1, 2));  // scale is read at the next step
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    // Depth 3 times scale 2 is 6, so the near face is at 5 - 3 = 2.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);

    // A body's child collider moved by code goes with it at the next step.
    SceneObject* cart = SceneObject::Create("Cart");
    cart->transform().SetPosition(Vector3(10, 0, 0));
    Body(cart, 1, true);
    SceneObject* panel = Box("Panel", Vector3(10, 0, 5), Vector3::one, &cart->transform());
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 0, 0), Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Local z 3 under a cart at z = 0 puts the near face at 3 - 0.5 = 2.5.
    panel->transform().SetLocalPosition(Vector3(0, 0, 3));
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 0, 0), Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // The panel has no Rigidbody of its own, so the hit must name the one on its parent.
    EXPECT_EQ(hit.rigidbody(), cart->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, AColliderMadeATriggerLetsBodiesThrough) {
    SceneObject* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    floor->AddComponent<ContactJournal>();
    SceneObject* crate = Box("Crate", Vector3(0, 0.5f, 0), Vector3::one);
    Body(crate);
    Step(20);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    // Drops what the resting contact wrote, so that the first line read below stems from the
    // change to a trigger.
    TakeJournal();
    floor->GetComponent<Collider>()->SetTrigger(true);
    Step(20);
    EXPECT_LT(crate->transform().position().y, 0.0f);
    const auto seen = TakeJournal();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "Floor:Enter:Crate");
}

TEST_F(PhysicsTest, ABadTriangleListLeavesTheMeshEmpty) {
    LogCapture cap;
    SceneObject* o = SceneObject::Create("Broken");
    auto* mesh = o->AddComponent<MeshCollider>();
    // Three vertices allow indices 0 to 2, so the 3 is out of range and the mesh must end up with
    // no triangles.
    mesh->SetMesh({Vector3::zero, Vector3::right, Vector3::forward}, {0, 1, 3});
    EXPECT_TRUE(cap.ContainsError("MeshCollider: bad triangle list on 'Broken'"));
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_FALSE(Physics::Raycast(Vector3(0.2f, 1, 0.2f), Vector3::down));
    // Zero, forward, right runs clockwise seen from above, which makes the upper side the front.
    // The rays at x = z = 0.2 pass inside the triangle, since 0.2 + 0.2 < 1.
    mesh->SetMesh({Vector3::zero, Vector3::forward, Vector3::right}, {0, 1, 2});
    EXPECT_TRUE(Physics::Raycast(Vector3(0.2f, 1, 0.2f), Vector3::down));
    EXPECT_FALSE(Physics::Raycast(Vector3(0.2f, -1, 0.2f), Vector3::up));  // its back
}

TEST_F(PhysicsTest, LayerMaskNamesAndBits) {
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    // Default is layer 0 and Water layer 4, hence bits 1 and 16.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Water"}), 1 | 16);
    EXPECT_EQ(Physics::DefaultRaycastLayers & LayerMask::Of(2), 0);
    EXPECT_TRUE(LayerMask::Contains(Physics::DefaultRaycastLayers, 31));
    LayerMask::SetLayerName(12, "Traffic");
    EXPECT_EQ(LayerMask::LayerToName(12), "Traffic");
    EXPECT_EQ(LayerMask::GetMask({"Traffic"}), 1 << 12);
    // Layer names are set through static calls, not on the fixture, so "Traffic" is taken off
    // layer 12 again.
    LayerMask::SetLayerName(12, "");
}

// A collider moves with its parents: the step after a parent (or a parent's parent) is moved,
// turned or scaled, rays find the collider where it now is, and no longer where it was. Static
// colliders, and the parts of a body's compound below the body, alike.
TEST_F(PhysicsTest, AColliderMovedByItsParentIsSeenByTheNextStep) {
    struct Case {
        const char* name;
        bool onBody;                         // the box is part of a kinematic body's compound
        std::function<void(Transform&)> move;  // moves the box's parent
        Vector3 before, after;               // where the box's centre is
    };
    // Both parents start at the origin. A 90 degree turn about up carries z onto x, so (0, 1, 5)
    // becomes (5, 1, 0); a z scale of 2 doubles the distance to 10.
    const std::vector<Case> cases = {
        {"parent moved", false, [](Transform& p) { p.SetLocalPosition({0, 0, 20}); }, {0, 1, 5}, {0, 1, 25}},
        {"grandparent moved", false, [](Transform& p) { p.parent()->SetPosition({-10, 0, 0}); }, {0, 1, 5},
         {-10, 1, 5}},
        {"parent turned", false, [](Transform& p) { p.SetLocalRotation(Quaternion::Euler(0, 90, 0)); }, {0, 1, 5},
         {5, 1, 0}},
        {"parent scaled", false, [](Transform& p) { p.SetLocalScale({1, 1, 2}); }, {0, 1, 5}, {0, 1, 10}},
        {"part of a body moved under it", true, [](Transform& p) { p.SetLocalPosition({0, 0, 20}); }, {0, 1, 5},
         {0, 1, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        SceneObject* grand = SceneObject::Create("Grand");
        // The body sits two levels above the box, so moving the parent shifts a part within the
        // compound while the body itself stays put.
        if (c.onBody) Body(grand, 10, true);
        SceneObject* parent = SceneObject::Create("Parent", &grand->transform());
        SceneObject* box = Box("Box", Vector3(0, 1, 5), Vector3::one, &parent->transform());
        Step();
        // The ray starts 5 above the centre and may run 10, enough to reach a top face 0.5 above
        // it.
        auto hitsAt = [&](Vector3 centre) {
            RaycastHit hit;
            return Physics::Raycast(centre + Vector3(0, 5, 0), Vector3::down, hit, 10.0f) && hit.collider &&
                   &hit.collider->sceneObject() == box;
        };
        ASSERT_TRUE(hitsAt(c.before));
        c.move(parent->transform());
        EXPECT_TRUE(hitsAt(c.before)) << "queries see the collider as of the last step";
        Step();
        EXPECT_TRUE(hitsAt(c.after));
        EXPECT_FALSE(hitsAt(c.before));
        Step(3);
        EXPECT_TRUE(hitsAt(c.after)) << "and it stays there";
    }
}

// A static collider that has stood still for many steps still sees its layer change at the next
// step.
TEST_F(PhysicsTest, AStillCollidersLayerChangeTakesEffectAtTheNextStep) {
    SceneObject* box = Box("Box", Vector3(0, 1, 5), Vector3::one);
    Step(10);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 6, 5), Vector3::down, hit, 10.0f));
    // The default ray mask leaves out layer 2, so the same ray must miss after the step; going
    // back to 0 checks the other direction.
    box->layer = 2;  // "Ignore Raycast"
    Step();
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 6, 5), Vector3::down, hit, 10.0f));
    box->layer = 0;
    Step();
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 6, 5), Vector3::down, hit, 10.0f));
}
