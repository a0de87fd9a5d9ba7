// Moving the world origin: the physics world moves along as a whole, and what it holds is found
// by queries and contacts where the Transforms now say.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/CharacterController.h"

namespace {

// Where the shift takes the origin: a cell and a half away on both axes, as the streamed world does.
const Vector3 kShift(-216, 0, 324);

bool Near(const Vector3& a, const Vector3& b, float within = 1e-3f) { return Vector3::Distance(a, b) <= within; }

// The collider a ray straight down onto `top` finds, and where.
Collider* FoundBelow(const Vector3& top, Vector3* point = nullptr) {
    RaycastHit hit;
    if (!Physics::Raycast(top + Vector3(0, 5, 0), Vector3::down, hit, 10.0f)) return nullptr;
    if (point) *point = hit.point;
    return hit.collider;
}

}  // namespace

class OriginShiftTest : public PhysicsTest {};

// Each kind of object, followed by its Transform or not: right after the shift a ray finds what
// moved with the origin at its new place (Bullet moved with it), and after the next step
// everything is where its Transform says, its top face exactly there.
TEST_F(OriginShiftTest, EachColliderIsFoundWhereItsTransformIsAfterAShift) {
    enum class Kind { StaticInCell, StaticInTurnedCell, MeshInCell, TriggerInCell, Kinematic, Dynamic, Character };
    enum class Follow { WithShift, Not, FurtherOn };
    struct Case {
        const char* name;
        Kind kind;
        Follow follow;
    };
    const Case cases[] = {
        {"a box in a cell", Kind::StaticInCell, Follow::WithShift},
        {"a box in a turned cell", Kind::StaticInTurnedCell, Follow::WithShift},
        {"a mesh in a cell", Kind::MeshInCell, Follow::WithShift},
        {"a trigger in a cell", Kind::TriggerInCell, Follow::WithShift},
        {"a kinematic body", Kind::Kinematic, Follow::WithShift},
        {"a dynamic body", Kind::Dynamic, Follow::WithShift},
        {"a character", Kind::Character, Follow::WithShift},
        {"a box left where it was", Kind::StaticInCell, Follow::Not},
        {"a dynamic body left where it was", Kind::Dynamic, Follow::Not},
        {"a box moved on beyond the shift", Kind::StaticInCell, Follow::FurtherOn},
        {"a kinematic body moved on beyond the shift", Kind::Kinematic, Follow::FurtherOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Physics::gravity = Vector3::zero;  // bodies stay where they are put
        SceneObject* cell = SceneObject::Create("Cell");
        cell->transform().SetPosition(Vector3(180, 0, -290));
        if (c.kind == Kind::StaticInTurnedCell) cell->transform().SetRotation(Quaternion::Euler(0, 90, 0));
        SceneObject* thing = nullptr;
        switch (c.kind) {
            case Kind::StaticInCell:
            case Kind::StaticInTurnedCell:
                thing = Box("Thing", Vector3::zero, Vector3(2, 2, 2), &cell->transform());
                thing->transform().SetLocalPosition(Vector3(13.3f, 1, 7.7f));
                break;
            case Kind::MeshInCell:
                thing = MeshRoad("Thing", 4, 1, 2);
                thing->transform().SetParent(&cell->transform());
                thing->transform().SetLocalPosition(Vector3(13.3f, 0, 7.7f));
                break;
            case Kind::TriggerInCell:
                thing = Trigger("Thing", Vector3::zero, Vector3(2, 2, 2));
                thing->transform().SetParent(&cell->transform());
                thing->transform().SetLocalPosition(Vector3(13.3f, 1, 7.7f));
                break;
            case Kind::Kinematic:
            case Kind::Dynamic:
                thing = Box("Thing", Vector3(193.3f, 1, -282.3f), Vector3(2, 2, 2));
                Body(thing, 10, c.kind == Kind::Kinematic);
                break;
            case Kind::Character: {
                thing = SceneObject::Create("Thing");
                thing->transform().SetPosition(Vector3(193.3f, 0, -282.3f));
                auto* cc = thing->AddComponent<CharacterController>();
                cc->SetHeight(2);
                cc->SetCenter(Vector3(0, 1, 0));
                break;
            }
        }
        Step(2);
        const Vector3 before = thing->transform().position();
        const float top = 2;  // every kind's top face
        const Vector3 atBefore(before.x, top, before.z);
        Collider* mine = thing->GetComponent<Collider>();
        ASSERT_EQ(FoundBelow(atBefore), mine) << "found before the shift";

        cell->transform().SetPosition(cell->transform().position() + kShift);
        if (!thing->transform().parent()) {
            if (c.follow != Follow::Not) thing->transform().SetPosition(before + kShift);
        } else if (c.follow == Follow::Not) {
            thing->transform().SetPosition(before);
        }
        Physics::ShiftOrigin(kShift);
        if (c.follow == Follow::FurtherOn)
            thing->transform().SetPosition(thing->transform().position() + Vector3(0, 0, 6));
        if (c.follow == Follow::WithShift) {
            EXPECT_EQ(FoundBelow(atBefore + kShift), mine) << "at its new place at once";
        }

        Step();
        const Vector3 now = thing->transform().position();
        const Vector3 expected = before + (c.follow == Follow::Not ? Vector3::zero : kShift) +
                                 (c.follow == Follow::FurtherOn ? Vector3(0, 0, 6) : Vector3::zero);
        EXPECT_TRUE(Near(now, expected, 1e-4f)) << "the object itself is where it was put";
        Vector3 point;
        EXPECT_EQ(FoundBelow(Vector3(now.x, top, now.z), &point), mine) << "found where its Transform is";
        EXPECT_TRUE(Near(point, Vector3(now.x, top, now.z))) << "top face at the right height";
        if (c.follow != Follow::WithShift) {
            EXPECT_EQ(FoundBelow(atBefore + kShift), nullptr) << "nothing where the shift alone would put it";
        }
        if (c.follow != Follow::Not) {
            EXPECT_EQ(FoundBelow(atBefore), nullptr) << "nothing left at the old place";
        }
    }
}

// Pairs live through a shift: a crate asleep on the ground of a cell stays asleep and on the
// ground without a new collision, a body in a trigger stays in it without leaving and entering
// again, a ball falling through the shift hits the ground at its new place, and a crate asleep
// that a ball knocks right after the shift slides along the ground, upright.
TEST_F(OriginShiftTest, ContactsAndSleepCarryOverAShift) {
    SceneObject* cell = SceneObject::Create("Cell");
    cell->transform().SetPosition(Vector3(150, 0, -250));
    SceneObject* ground = MeshRoad("Ground", 60, 3);
    ground->transform().SetParent(&cell->transform(), false);
    SceneObject* zone = Trigger("Zone", Vector3::zero, Vector3(4, 4, 4));
    zone->transform().SetParent(&cell->transform());
    zone->transform().SetLocalPosition(Vector3(-10, 2, 0));
    zone->AddComponent<ContactJournal>();

    SceneObject* crate = Box("Crate", Vector3(150, 0.5f, -240), Vector3::one);
    Rigidbody* crateBody = Body(crate, 50);
    crate->AddComponent<ContactJournal>();
    SceneObject* bumped = Box("Bumped", Vector3(130, 0.5f, -240), Vector3::one);
    Rigidbody* bumpedBody = Body(bumped, 50);
    SceneObject* visitor = Box("Visitor", Vector3(140, 2, -250), Vector3(0.5f, 0.5f, 0.5f));
    Rigidbody* visitorBody = Body(visitor, 5);
    visitorBody->SetUseGravity(false);

    Step(240);  // the crate settles and falls asleep; the visitor floats in the zone
    ASSERT_TRUE(crateBody->IsSleeping());
    ASSERT_TRUE(bumpedBody->IsSleeping());
    const Vector3 bumpedBefore = bumped->transform().position();
    const std::vector<std::string> settled = TakeJournal();
    ASSERT_FALSE(settled.empty());
    const Vector3 crateBefore = crate->transform().position();
    const Vector3 visitorBefore = visitor->transform().position();

    SceneObject* ball = SceneObject::Create("Ball");
    ball->transform().SetPosition(Vector3(160, 3, -245));
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Body(ball, 2);
    ball->AddComponent<ContactJournal>();
    Step(10);  // falling

    // The origin moves; the game moves every root object by the shift.
    for (SceneObject* o : {cell, crate, bumped, visitor, ball})
        o->transform().SetPosition(o->transform().position() + kShift);
    Physics::ShiftOrigin(kShift);
    SceneObject* knock = SceneObject::Create("Knock");
    knock->transform().SetPosition(bumpedBefore + kShift + Vector3(-0.75f, 0, 0));
    knock->AddComponent<SphereCollider>()->SetRadius(0.2f);
    Body(knock, 20)->SetVelocity(Vector3(4, 0, 0));
    ContactJournal::collisions.clear();
    TakeJournal();
    Step(120);

    EXPECT_TRUE(crateBody->IsSleeping()) << "a shift does not wake what sleeps";
    const Vector3 slid = bumped->transform().position() - (bumpedBefore + kShift);
    EXPECT_GT(slid.x, 0.05f) << "knocked along";
    EXPECT_LT(slid.magnitude(), 2.0f);
    EXPECT_NEAR(slid.y, 0, 0.02f) << "still on the ground";
    EXPECT_LT(Quaternion::Angle(bumped->transform().rotation(), Quaternion::identity), 5.0f) << "still upright";
    EXPECT_TRUE(Near(crate->transform().position(), crateBefore + kShift));
    EXPECT_TRUE(Near(visitor->transform().position(), visitorBefore + kShift));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "the ball lies on the moved ground";

    std::vector<std::string> journal = TakeJournal();
    for (const std::string& line : journal) {
        EXPECT_EQ(line.find("Crate:Hit"), std::string::npos) << line;
        EXPECT_EQ(line.find(":Exit:"), std::string::npos) << line;
        EXPECT_EQ(line.find("Zone:Enter"), std::string::npos) << line;
    }
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Zone:Stay:Visitor"), journal.end());
    ASSERT_NE(std::find(journal.begin(), journal.end(), "Ball:Hit:Ground"), journal.end());
    bool ballHit = false;
    for (const Collision& hit : ContactJournal::collisions) {
        if (hit.collider->name() != "Ground") continue;
        ballHit = true;
        ASSERT_FALSE(hit.contacts.empty());
        for (const ContactPoint& p : hit.contacts) {
            // Under the ball on the ground (the fall presses it in by a few centimetres).
            const Vector3 under = Vector3(160, 0, -245) + kShift;
            EXPECT_TRUE(Near(Vector3(p.point.x, 0, p.point.z), under, 0.05f) && std::fabs(p.point.y) < 0.1f)
                << "contact at " << p.point.x << " " << p.point.y << " " << p.point.z;
        }
    }
    EXPECT_TRUE(ballHit);
}
