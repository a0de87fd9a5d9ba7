/*
 * Walks a character capsule over simple box scenes and checks where it ends up, what it touched
 * and whether it stands on the ground. The fixture lays a ground with its top at y 0, and Walk
 * adds a person whose Walker component calls SimpleMove in each Update, so stepping the engine is
 * what moves it. Tests read the position through Where, which is the point at the person's feet,
 * and the contact state from the controller. Speeds are in metres per second, and 50 steps make
 * one second.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/physics/CharacterController.h"

namespace {
// Walks at a fixed speed with SimpleMove every frame.
class Walker : public Behaviour {
public:
    Vector3 speed;
    bool grounded = false;
    void Update() override { grounded = GetComponent<CharacterController>()->SimpleMove(speed); }
};
}  // namespace

class CharacterControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Ground", Vector3(0, -0.5f, 0), Vector3(60, 1, 60));
    }
    CharacterController* Walk(Vector3 from, Vector3 speed) {
        // Each call replaces the person that Where and the tests look at, so it must come before
        // either is used.
        _person = SceneObject::Create("Person");
        _person->transform().SetPosition(from);
        auto* cc = _person->AddComponent<CharacterController>();
        _person->AddComponent<Walker>()->speed = speed;
        return cc;
    }
    Vector3 Where() const { return _person->transform().position(); }
    SceneObject* _person = nullptr;
};

TEST_F(CharacterControllerTest, SimpleMoveFallsOntoTheGroundAndWalks) {
    // Starts 1 m up with no speed of its own: SimpleMove has to bring the fall itself.
    CharacterController* cc = Walk(Vector3(0, 1, 0), Vector3::zero);
    Step(50);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Below));
    // The capsule rests a little above the surface, so the tolerance grows with skinWidth.
    EXPECT_NEAR(Where().y, 0.0f, 2 * cc->skinWidth + 1e-3f);
    _person->GetComponent<Walker>()->speed = Vector3(0, 0, 2);
    Step(50);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Where().z, 2.0f, 1e-3f);
    EXPECT_NEAR(cc->velocity().z, 2.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Box("Wall", Vector3(1.5f, 1, 0), Vector3(1, 2, 40));                     // its face at x = 1
    CharacterController* cc = Walk(Vector3(0, 0.02f, 0), Vector3(2, 0, 2));  // into the wall at 45 degrees
    Step(50);
    // The centre stops one radius plus the skin before the face. Unhindered it would have reached
    // x 2 in this second.
    EXPECT_NEAR(Where().x, 1.0f - cc->radius() - cc->skinWidth, 0.01f);
    EXPECT_NEAR(Where().z, 2.0f, 0.05f);  // the along-wall part is kept
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsStepsAndSlopesUpToItsLimits) {
    struct Case {
        const char* what;
        float height;  // of a kerb at z 2..4; or 0 for a ramp
        float rampDegrees;
        bool climbs;
    };
    const Case cases[] = {
        {"a kerb lower than stepOffset", 0.2f, 0, true},
        {"a kerb higher than stepOffset", 0.5f, 0, false},
        {"a walkable ramp", 0, 25, true},
        {"a ramp steeper than slopeLimit", 0, 60, false},
    };
    for (const Case& c : cases) {
        // Runs the fixture's setup again for each case, since the obstacles differ and must not
        // meet.
        SetUp();
        if (c.height > 0) {
            Box("Kerb", Vector3(0, c.height / 2, 3), Vector3(10, c.height, 2));
        } else {
            // 6 m long, 0.2 m thick, rising towards +z from the ground at z = 1.
            const float a = c.rampDegrees * Mathf::Deg2Rad;
            SceneObject* ramp =
                Box("Ramp", Vector3(0, 3 * std::sin(a) - 0.1f * std::cos(a), 1 + 0.1f * std::sin(a) + 3 * std::cos(a)),
                    Vector3(10, 0.2f, 6));
            ramp->transform().SetRotation(Quaternion::Euler(-c.rampDegrees, 0, 0));
        }
        CharacterController* cc = Walk(Vector3(0, 0.02f, 0), Vector3(0, 0, 1.5f));
        // Two seconds at 1.5 m/s are 3 m: enough to reach either obstacle, and on flat ground it
        // would end at z 3, the middle of the kerb.
        Step(100);
        const float foot = c.height > 0 ? 2.0f : 1.0f;  // where the obstacle begins
        if (c.climbs) {
            EXPECT_GT(Where().z, foot + 0.5f) << c.what;
            EXPECT_GT(Where().y, 0.15f) << c.what;
        } else {
            EXPECT_LT(Where().z, foot) << c.what;
            // Height is checked as well as distance, so a capsule that creeps up the obstacle
            // while being held back also fails.
            EXPECT_LT(Where().y, 0.1f) << c.what;
        }
        if (c.climbs && c.height > 0) {
            EXPECT_NEAR(Where().y, c.height, 2 * cc->skinWidth + 1e-3f) << c.what;
            EXPECT_TRUE(cc->isGrounded()) << c.what;
        }
    }
}

TEST_F(CharacterControllerTest, FallsOffALedge) {
    Box("Ledge", Vector3(0, 2.5f, 0), Vector3(4, 1, 4));  // top at 3
    CharacterController* cc = Walk(Vector3(0, 3.02f, 0), Vector3(0, 0, 3));
    // 20 steps at 3 m/s cover 1.2 m, still on the ledge. The next 20 bring it to 2.4 m, 0.4 past
    // the edge, and into the fall.
    Step(20);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Where().y, 3.0f, 0.05f);
    Step(20);  // off the edge at z 2
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(Where().y, 3.0f);
    Step(60);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Where().y, 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, MoveStopsUnderACeilingAndReportsIt) {
    Box("Ceiling", Vector3(0, 2.6f, 0), Vector3(4, 0.2f, 4));  // underside at 2.5
    CharacterController* cc = Walk(Vector3(0, 0.02f, 0), Vector3::zero);
    // Otherwise SimpleMove would run in later frames too. Here the single Move below is the only
    // motion.
    _person->GetComponent<Walker>()->SetEnabled(false);
    const CollisionFlags flags = cc->Move(Vector3(0, 1, 0));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    EXPECT_NEAR(Where().y + cc->height(), 2.5f - cc->skinWidth, 0.01f);
}

TEST_F(CharacterControllerTest, TriggersAndRaysSeeTheCapsule) {
    Trigger("Door", Vector3(0, 1, 3), Vector3(4, 2, 1))->AddComponent<ContactJournal>();
    Walk(Vector3(0, 0.02f, 0), Vector3(0, 0, 2));
    _person->AddComponent<ContactJournal>();
    Step(150);
    const auto seen = TakeJournal();
    ASSERT_FALSE(seen.empty());
    // Journal entries read owner, event, other. Both objects keep one, so a single contact shows
    // up from each side.
    EXPECT_EQ(seen.front(), "Door:Enter:Person");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Person:Enter:Door"), 1);
    EXPECT_EQ(seen.back(), "Person:Exit:Door");
    RaycastHit hit;
    // The ray starts 5 m behind the person, at about z 1, and crosses the door at z 2.5 to 3.5.
    // Triggers must be ignored, or the door would be in the way. The hit at 4.5 m is the 5 m less
    // the capsule's radius.
    ASSERT_TRUE(Physics::Raycast(Where() + Vector3(0, 1, -5), Vector3::forward, hit, Mathf::Infinity,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Person");
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
}

TEST_F(CharacterControllerTest, GetsOutOfABoxThatAppearsInsideIt) {
    CharacterController* cc = Walk(Vector3(0, 0.02f, 0), Vector3::zero);
    Step(5);
    // Its near face is at x 0.3, and it appears after the person has settled on the ground.
    Box("Crate", Vector3(0.8f, 1, 0), Vector3(1, 2, 1));  // overlaps the capsule by 0.2
    Step(5);
    // The walking speed is zero, so any shift in x comes from being pushed out: the centre must
    // end at least one radius away from the face.
    EXPECT_LT(Where().x, 0.3f - cc->radius() + 1e-3f);
    EXPECT_TRUE(cc->isGrounded());
}
