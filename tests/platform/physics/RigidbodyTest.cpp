/*
 * Drops, pushes, spins and collides bodies in small scenes, and compares velocities and poses with
 * values from mechanics, worked out for a fixed step of 0.02 s. Changes are made between steps or
 * from a behaviour that runs inside one, and the tests tell apart what takes effect at once from
 * what waits for the next step. Contacts are observed through journal components, which record
 * lines of the form listener, event, other object, along with the collision data. Tests that loop
 * over cases call SetUp again for each one.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsTestSupport.h"

namespace {
// Makes a sphere with a collider but no body; it stays static until the test gives it one.
SceneObject* Ball(const std::string& name, Vector3 position, float radius = 0.5f) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPosition(position);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    return o;
}

// Pushes its body once, in its first physics step.
class Pusher : public Behaviour {
public:
    // A vector left at zero is not applied, so one Pusher can serve for a force, a torque or both.
    Vector3 force, torque;
    ForceMode mode = ForceMode::Force;
    // Set before the push, so it happens in a single step however many steps the test runs. Force
    // and Acceleration act over one step and would otherwise add up.
    bool done = false;
    void FixedUpdate() override {
        if (done) return;
        done = true;
        // The body has to be on the same object; there is no search up the hierarchy and no null
        // check.
        auto* rb = GetComponent<Rigidbody>();
        if (!(force == Vector3::zero)) rb->AddForce(force, mode);
        if (!(torque == Vector3::zero)) rb->AddTorque(torque, mode);
    }
};
}  // namespace

TEST_F(PhysicsTest, GravityPullsBodiesThatUseIt) {
    SceneObject* falling = Ball("Falling", Vector3(0, 100, 0));
    Rigidbody* a = Body(falling);
    SceneObject* floating = Ball("Floating", Vector3(5, 100, 0));
    Rigidbody* b = Body(floating);
    b->SetUseGravity(false);
    // In 50 steps of 0.02 s the ball falls 9.81 * 0.0004 * 1275 = 5.003 m. The continuous formula
    // gives 4.905, far outside the tolerance, so the check depends on the integration scheme.
    Step(50);  // one second
    EXPECT_NEAR(a->velocity().y, -9.81f, 1e-3f);
    // Semi-implicit Euler: the fall after n steps is g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(falling->transform().position().y, 100.0f - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
    EXPECT_EQ(floating->transform().position(), Vector3(5, 100, 0));

    // Changing gravity must reach bodies that already exist. The new pull has no y part, so the
    // first ball keeps the -9.81 it gained, and the second speeds up along z from rest.
    Physics::gravity = Vector3(0, 0, 9.81f);
    b->SetUseGravity(true);
    Step(50);
    EXPECT_NEAR(b->velocity().z, 9.81f, 1e-3f);
    EXPECT_NEAR(a->velocity().y, -9.81f, 1e-3f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        Vector3 push;
        Vector3 velocity;  // after one 0.02 s step, mass 2
    };
    // Force and Impulse are divided by the mass of 2, Force and Acceleration multiplied by the
    // step time. A push of 10 thus gives 0.1, 0.2, 5 and 10 m/s, four different results, so
    // mixed-up modes show.
    const Case cases[] = {
        {ForceMode::Force, {10, 0, 0}, {10.0f / 2 * 0.02f, 0, 0}},
        {ForceMode::Acceleration, {10, 0, 0}, {10.0f * 0.02f, 0, 0}},
        {ForceMode::Impulse, {10, 0, 0}, {10.0f / 2, 0, 0}},
        {ForceMode::VelocityChange, {10, 0, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each ball stands at the origin and would start inside the one before it, so each case
        // begins from SetUp.
        SetUp();
        SceneObject* o = Ball("Ball", Vector3::zero);
        Rigidbody* rb = Body(o, 2);
        // Without gravity the push is the sole source of velocity.
        rb->SetUseGravity(false);
        auto* p = o->AddComponent<Pusher>();
        p->force = c.push;
        p->mode = c.mode;
        Step();  // Start comes first; the push is in the next step
        Step();
        EXPECT_TRUE(Vector3::Equals(rb->velocity(), c.velocity, 1e-4f)) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsTest, TorqueModesSpinTheBodyAboutItsInertia) {
    // A sphere of radius 0.5 and mass 2: I = 0.4 m r^2 = 0.2.
    const float inertia = 0.4f * 2 * 0.25f;
    struct Case {
        ForceMode mode;
        float spin;  // rad/s about y after one step, from a unit push
    };
    // With an inertia of 0.2 the unit push gives 0.1, 0.02, 5 and 1 rad/s.
    const Case cases[] = {
        {ForceMode::Force, 0.02f / inertia},
        {ForceMode::Acceleration, 0.02f},
        {ForceMode::Impulse, 1.0f / inertia},
        {ForceMode::VelocityChange, 1.0f},
    };
    for (const Case& c : cases) {
        SetUp();
        SceneObject* o = Ball("Ball", Vector3::zero);
        Rigidbody* rb = Body(o, 2);
        rb->SetUseGravity(false);
        // Angular drag would take away part of the spin in the very step that creates it.
        rb->SetAngularDrag(0);
        // The inertia must already fit the sphere and mass before the first step, as the torque is
        // divided by it.
        EXPECT_NEAR(rb->inertiaTensor().y, inertia, 1e-5f);
        o->AddComponent<Pusher>()->torque = Vector3::up;
        o->GetComponent<Pusher>()->mode = c.mode;
        Step(2);
        // The tolerance scales with the expected spin, because the results range from 0.02 to 5.
        EXPECT_NEAR(rb->angularVelocity().y, c.spin, 1e-3f * c.spin) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsTest, SpinningAboutUpTurnsForwardToTheRight) {
    SceneObject* o = Ball("Top", Vector3::zero);
    Rigidbody* rb = Body(o);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(Vector3(0, Mathf::PI / 2, 0));  // a quarter turn per second
    // After one second the turn is 90 degrees. The body started facing +z, and a positive spin
    // about y must bring that to +x; with the sign reversed it would end at -x.
    Step(50);
    EXPECT_TRUE(Vector3::Equals(o->transform().forward(), Vector3::right, 2e-3f));
}

TEST_F(PhysicsTest, ABodyMovedByCodeIsTeleportedAndKeepsItsVelocity) {
    SceneObject* a = Ball("A", Vector3(10, 0, 0));
    Rigidbody* rb = Body(a);
    rb->SetUseGravity(false);
    rb->SetVelocity(Vector3(3, 0, 0));
    SceneObject* wall = Box("Wall", Vector3(10, 0, 20), Vector3(1, 1, 1));
    Step(5);
    const Vector3 before = a->transform().position();
    // A world shift: every root moves by the same offset.
    const Vector3 shift(-108, 0, 0);
    // The body and the static wall are both moved through their transforms, without telling the
    // body's velocity.
    for (SceneObject* root : {a, wall}) root->transform().SetPosition(root->transform().position() + shift);
    Step();
    EXPECT_TRUE(Vector3::Equals(rb->velocity(), Vector3(3, 0, 0), 1e-5f));
    // After five steps x is 10.3, the shift makes it -97.7, and one step of 3 m/s adds 0.06,
    // giving -97.64. Were the jump taken for motion, it would count as 108 / 0.02 = 5400 m/s.
    EXPECT_NEAR(a->transform().position().x, before.x + shift.x + 3 * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->position().x, a->transform().position().x, 1e-5f);

    // So does Rigidbody::SetPosition, at once.
    rb->SetPosition(Vector3(0, 5, 0));
    // The transform and the body must agree before a step has run, and exactly, since no
    // integration is involved.
    EXPECT_EQ(a->transform().position(), Vector3(0, 5, 0));
    EXPECT_EQ(rb->position(), Vector3(0, 5, 0));
    Step();
    EXPECT_TRUE(Vector3::Equals(rb->velocity(), Vector3(3, 0, 0), 1e-5f));
}

TEST_F(PhysicsTest, ADeactivatedBodyComesBackAtRest) {
    SceneObject* o = Ball("Ball", Vector3(0, 50, 0));
    Rigidbody* rb = Body(o);
    rb->SetVelocity(Vector3(4, 0, 0));
    rb->SetAngularVelocity(Vector3(0, 2, 0));
    Step(10);
    o->SetActive(false);
    // The ball was falling when it was switched off, so an unchanged position after ten more steps
    // shows that the simulation has let go of it.
    const Vector3 parked = o->transform().position();
    Step(10);
    EXPECT_EQ(o->transform().position(), parked);
    o->SetActive(true);
    // Both velocities are gone as soon as the object is active again, not just after the next
    // step.
    EXPECT_EQ(rb->velocity(), Vector3::zero);
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero);
    Step();
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
    // One step of gravity from rest gives -0.196 m/s. Had the ten steps before parking still
    // counted, the speed would be over 2.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodiesPushWithoutBeingPushed) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    SceneObject* pusher = Box("Pusher", Vector3(-2, 0.5f, 0), Vector3(1, 1, 1));
    Rigidbody* k = Body(pusher, 1, true);
    SceneObject* crate = Box("Crate", Vector3(0, 0.5f, 0), Vector3(1, 1, 1));
    Rigidbody* c = Body(crate, 1);
    // On a body of mass 1 this would mean 1000 m/s; a kinematic body takes its motion from
    // MovePosition instead.
    k->AddForce(Vector3(1000, 0, 0), ForceMode::Impulse);  // ignored
    for (int i = 1; i <= 50; ++i) {
        // Sets the target for the coming step, so it has to be called before each Step. Targets
        // are 0.05 apart, and the facing sides start 1 m apart, so the crate is met after about 20
        // steps.
        k->MovePosition(Vector3(-2 + 0.05f * i, 0.5f, 0));
        Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.5f, 1e-4f);
    // The pusher ends at 0.5 with its front face at 1.0, which puts a crate touching it at about
    // 1.5. The limit of 1.2 leaves room for contact softness yet cannot be met by a crate left at
    // 0.
    EXPECT_GT(crate->transform().position().x, 1.2f);  // pushed ahead
    EXPECT_GT(c->velocity().x, 0.5f);
    EXPECT_NEAR(k->velocity().x, 0.05f / 0.02f, 1e-3f);  // the speed of its sweep, not of the impulse
}

TEST_F(PhysicsTest, ResolvedBodiesFallAsleepAndForcesWakeThem) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    SceneObject* crate = Box("Crate", Vector3(0, 0.55f, 0), Vector3(1, 1, 1));
    Rigidbody* rb = Body(crate, 1);
    // Six seconds, enough for a drop of 5 cm to settle and for the body to fall asleep.
    Step(300);
    EXPECT_TRUE(rb->IsSleeping());
    const Vector3 resting = crate->transform().position();
    EXPECT_NEAR(resting.y, 0.5f, 0.02f);
    Step(10);
    // Compared exactly: a sleeping body must not creep, not even by rounding.
    EXPECT_EQ(crate->transform().position(), resting);
    // Wakes the body immediately, before a step. In the next one 500 N on 1 kg, less gravity, give
    // about 9.8 m/s and lift the crate some 0.2 m.
    rb->AddForce(Vector3(0, 500, 0));
    EXPECT_FALSE(rb->IsSleeping());
    Step();
    EXPECT_GT(crate->transform().position().y, resting.y);
    // Sleep can also be forced in mid-air, and it clears the velocity at once.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vector3::zero);
}

TEST_F(PhysicsTest, TheLayerMatrixDecidesWhatCollides) {
    // The run with collisions on is the control: it shows that this crate would land if the layers
    // were not ignored.
    for (bool ignore : {false, true}) {
        SetUp();
        SceneObject* ground = Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        ground->layer = 9;
        SceneObject* crate = Box("Crate", Vector3(0, 2, 0), Vector3(1, 1, 1));
        crate->layer = 8;
        Body(crate);
        Physics::IgnoreLayerCollision(8, 9, ignore);
        // In two seconds a crate that nothing stops falls about 19.8 m, so -5 is clearly past the
        // ground.
        Step(100);
        if (ignore)
            EXPECT_LT(crate->transform().position().y, -5.0f);
        else
            EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    }
}

TEST_F(PhysicsTest, IgnoredColliderPairsPassThroughEachOther) {
    SceneObject* ground = Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    SceneObject* a = Box("A", Vector3(0, 2, 0), Vector3(1, 1, 1));
    Body(a);
    SceneObject* b = Box("B", Vector3(3, 2, 0), Vector3(1, 1, 1));
    Body(b);
    // Ignored by pair, not by layer. B has the same size and height but stands 3 m aside, and must
    // still land.
    Physics::IgnoreCollision(*a->GetComponent<Collider>(), *ground->GetComponent<Collider>());
    // Asked with the two colliders swapped, since the pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*ground->GetComponent<Collider>(), *a->GetComponent<Collider>()));
    Step(100);
    EXPECT_LT(a->transform().position().y, -5.0f);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, CollidersBelowABodyFormOneCompoundBody) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    SceneObject* cart = SceneObject::Create("Cart");
    cart->transform().SetPosition(Vector3(0, 3, 0));
    // The body comes before its shapes, so each block added below it has to update the compound
    // and its mass.
    Rigidbody* rb = Body(cart, 10);
    // A big block and a small one: the centre of mass sits by volume.
    Box("Big", Vector3(-1, 3, 0), Vector3(2, 1, 1), &cart->transform());
    Box("Small", Vector3(1, 3, 0), Vector3(1, 1, 1), &cart->transform());
    // The volumes are 2 and 1, so the centre is (2 * -1 + 1 * 1) / 3 = -1/3 along x, in the cart's
    // own space.
    EXPECT_TRUE(Vector3::Equals(rb->centerOfMass(), Vector3(-2.0f / 3.0f + 1.0f / 3.0f, 0, 0), 1e-4f));
    Step(150);
    // It rests flat on both blocks.
    EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(Quaternion::Angle(cart->transform().rotation(), Quaternion::identity), 0.0f, 0.5f);
    // The child's collider is part of the parent's body, but its transform must still follow the
    // cart down.
    EXPECT_NEAR(cart->transform().Find("Small")->position().y, 0.5f, 0.02f);

    // The new centre is given in local space, and the world value must go through the cart's
    // current pose.
    rb->SetCenterOfMass(Vector3(0, -1, 0));
    EXPECT_TRUE(Vector3::Equals(rb->worldCenterOfMass(), cart->transform().TransformPoint(Vector3(0, -1, 0)), 1e-3f));
}

TEST_F(PhysicsTest, CollisionsReportTheirImpulseToBothSides) {
    SceneObject* ground = Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    // The ground has no body, yet it must hear of the collision as well.
    ground->AddComponent<ContactJournal>();
    SceneObject* ball = Ball("Ball", Vector3(0, 5.5f, 0));
    Rigidbody* rb = Body(ball, 2);
    ball->AddComponent<ContactJournal>();
    Step(150);  // falls 5 m, lands, rests
    // The ball stays in contact long after landing, and that still makes one hit per side. The
    // order, ground first, is what the indices below rely on.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Ground:Hit:Ball", "Ball:Hit:Ground"}));
    ASSERT_EQ(ContactJournal::collisions.size(), 2u);
    const Collision& onGround = ContactJournal::collisions[0];
    const Collision& onBall = ContactJournal::collisions[1];
    const float impact = std::sqrt(2 * 9.81f * 5.0f);  // about 9.9 m/s
    // A collision describes the other side: the ball is told of the ground's collider and the
    // ground of the ball's body.
    EXPECT_EQ(onBall.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_EQ(onGround.rigidbody, rb);
    EXPECT_EQ(&onGround.sceneObject(), ball);
    ASSERT_GT(onBall.contactCount(), 0);
    // The normal points towards the listener, so it is up for the ball and down for the ground.
    EXPECT_TRUE(Vector3::Equals(onBall.GetContact(0).normal, Vector3::up, 1e-4f));
    EXPECT_TRUE(Vector3::Equals(onGround.GetContact(0).normal, Vector3::down, 1e-4f));
    EXPECT_NEAR(onBall.GetContact(0).point.y, 0.0f, 0.3f);
    // The ground stops the ball: an upward impulse of about m v on the ball.
    EXPECT_GT(onBall.impulse.y, 0.5f * 2 * impact);
    // With mass 2 and 9.9 m/s the expected impulse is about 19.8; the two limits are 9.9 and 29.7.
    EXPECT_LT(onBall.impulse.y, 1.5f * 2 * impact);
    EXPECT_TRUE(Vector3::Equals(onGround.impulse, -onBall.impulse, 1e-4f));
    // The other side's velocity minus the listener's own: 0 - (-9.9) for the ball, hence positive.
    EXPECT_NEAR(onBall.relativeVelocity.y, impact, 0.4f);
    EXPECT_TRUE(Vector3::Equals(onGround.relativeVelocity, -onBall.relativeVelocity, 1e-4f));
}

TEST_F(PhysicsTest, ABouncingBallEntersEachTimeItLands) {
    SceneObject* ground = Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    ground->GetComponent<Collider>()->SetBounciness(1);
    SceneObject* ball = Ball("Ball", Vector3(0, 3, 0));
    ball->GetComponent<Collider>()->SetBounciness(0.8f);
    Body(ball);
    ball->AddComponent<ContactJournal>();
    // If the ball keeps 0.8 of its speed at each bounce, it lands after about 0.71, 1.86 and 2.77
    // s, so three landings fit into these 3 s, the last with little to spare.
    Step(150);
    const auto hits = TakeJournal();
    EXPECT_GE(hits.size(), 3u);
    for (const auto& line : hits) EXPECT_EQ(line, "Ball:Hit:Ground");
}

TEST_F(PhysicsTest, TheObjectCarryingTheBodyHearsItsChildrensCollisions) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    SceneObject* cart = SceneObject::Create("Cart");
    cart->transform().SetPosition(Vector3(0, 2, 0));
    // The cart has no collider of its own, so what it hears can come from its child alone.
    Body(cart);
    cart->AddComponent<ContactJournal>();
    Box("Block", Vector3(0, 2, 0), Vector3(1, 1, 1), &cart->transform())->AddComponent<ContactJournal>();
    Step(100);
    std::vector<std::string> seen = TakeJournal();
    // Sorted, because the test makes no claim about whether child or parent hears first.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"Block:Hit:Ground", "Cart:Hit:Ground"}));
}

TEST_F(PhysicsTest, AddingABodyLaterTakesOverTheCollidersBelow) {
    SceneObject* crate = Box("Crate", Vector3(0, 3, 0), Vector3(1, 1, 1));
    Step();
    EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    // The crate has already been through a step as a static collider. The new body claims it at
    // once, before the next step.
    Rigidbody* rb = Body(crate);
    EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), rb);
    Step(10);
    EXPECT_LT(crate->transform().position().y, 3.0f);
    // Destroys the component and not the object. After the step the collider stays behind as a
    // static one, which the ray at the end confirms.
    SceneObject::Destroy(rb);
    Step();
    const Vector3 stopped = crate->transform().position();
    Step(10);
    EXPECT_EQ(crate->transform().position(), stopped);
    EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(stopped + Vector3(0, 5, 0), Vector3::down, hit));
}

TEST_F(PhysicsTest, AColliderBelongsToTheNearestBodyAboveIt) {
    SceneObject* truck = Box("Truck", Vector3(0, 0, 0), Vector3(2, 1, 4));
    Rigidbody* outer = Body(truck, 10, true);
    // An empty object between load and truck. It starts without a body, so the load's search
    // upwards passes it and ends at the truck.
    SceneObject* trailer = SceneObject::Create("Trailer", &truck->transform());
    SceneObject* load = Box("Load", Vector3(0, 1, -3), Vector3::one, &trailer->transform());
    Collider* c = load->GetComponent<Collider>();
    Step();
    EXPECT_EQ(c->attachedRigidbody(), outer);

    // A body on the object in between takes the collider; without it the collider goes back.
    Rigidbody* inner = Body(trailer, 1, true);
    Step();
    EXPECT_EQ(c->attachedRigidbody(), inner);
    SceneObject::Destroy(inner);
    Step();
    EXPECT_EQ(c->attachedRigidbody(), outer);
    // Adding a body a second time checks that the collider can change hands again after going back
    // to the truck.
    inner = Body(trailer, 1, true);
    Step();
    EXPECT_EQ(c->attachedRigidbody(), inner);

    // A collider made later finds its body; with the last body gone it is static.
    SceneObject* spare = Box("Spare", Vector3(0, 1, 3), Vector3::one, &truck->transform());
    Step();
    EXPECT_EQ(spare->GetComponent<Collider>()->attachedRigidbody(), outer);
    SceneObject::Destroy(outer);
    Step();
    EXPECT_EQ(spare->GetComponent<Collider>()->attachedRigidbody(), nullptr);
}
