#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "tests/vehicle/CameraTestSupport.h"
#include "vehicle/CameraSmoothFollow.h"

namespace {

class CameraSmoothFollowTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        chase = cameraObject->AddComponent<CameraSmoothFollow>();
        chase->Target = &truck->transform();
        chase->CollisionLayers = 1;  // the walls' layer, not the truck's
        truck->layer = 8;
    }
    // The horizontal offset of the camera from the truck, turned into the truck's heading
    // frame: (right, behind).
    Vector2 BehindTruck(float heading) {
        const Vector3 d = cameraObject->transform().position() - truck->transform().position();
        const Quaternion inv = Quaternion::Inverse(Quaternion::Euler(0, heading, 0));
        const Vector3 local = inv * d;
        // Behind is the negative forward axis. At heading 90 a camera 10 units towards -X gives d
        // = (-10, 5, 0), which turns into (0, 5, -10) and is returned as (0, 10); the height is
        // left out.
        return {local.x, -local.z};
    }
    CameraSmoothFollow* chase = nullptr;
};

TEST_F(CameraSmoothFollowTest, ResetSnapsBehindTheTargetWhateverItsHeading) {
    for (float heading : {0.0f, 90.0f, 200.0f, -45.0f}) {
        truck->transform().SetPositionAndRotation({3, 1, -7}, Quaternion::Euler(0, heading, 0));
        chase->Reset();
        const Vector2 offset = BehindTruck(heading);
        EXPECT_NEAR(offset.x, 0, 1e-3f) << heading;
        EXPECT_NEAR(offset.y, 10, 1e-3f) << heading;
        // The truck stands at height 1, so the camera is 5 above it.
        EXPECT_NEAR(cameraObject->transform().position().y, 6, 1e-3f) << heading;
        // It looks at the point 2.5 above the target.
        const Vector3 toLook = Vector3(3, 3.5f, -7) - cameraObject->transform().position();
        EXPECT_LT(Vector3::Angle(cameraObject->transform().forward(), toLook), 0.1f) << heading;
    }
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45) << "set when enabled";
}

TEST_F(CameraSmoothFollowTest, FollowsTheDirectionOfTravelSmoothly) {
    chase->Reset();
    // Drive along +X at 10 m/s (the truck's heading stays 0: the travel direction counts).
    float previous = 0;
    bool eased = false;
    for (int i = 0; i < 10; ++i) {
        Drive(0.1f, {10, 0, 0});
        const float yaw = Yaw(cameraObject->transform());
        EXPECT_GE(Mathf::DeltaAngle(previous, yaw), -1e-3f) << "turns one way only";
        // After the first 0.1 s the camera must still be more than 20 degrees short of 90, or it
        // has jumped instead of easing.
        if (i == 0) eased = AngleDiff(yaw, 90) > 20;
        previous = yaw;
    }
    EXPECT_TRUE(eased) << "not at once";
    Drive(3.0f, {10, 0, 0});
    EXPECT_LT(AngleDiff(Yaw(cameraObject->transform()), 90), 1.0f);
    const Vector2 offset = BehindTruck(90);
    EXPECT_NEAR(offset.x, 0, 0.2f);
    EXPECT_NEAR(offset.y, 10, 0.2f);
    // Turning: the truck drives a quarter circle and heads -Z at the end.
    for (int i = 0; i < 50; ++i) {
        // The direction of travel goes from 90 to nearly 180 degrees in 50 pieces of 1.8, while
        // the yaw rate turns the truck's own heading only from 0 to 90. The final yaw of 180 can
        // thus come only from the travel.
        const float a = (90 + i * 1.8f) * Mathf::Deg2Rad;
        Drive(0.1f, Vector3(std::sin(a), 0, std::cos(a)) * 10, 18);
    }
    Drive(3.0f, {0, 0, -10});
    EXPECT_LT(AngleDiff(Yaw(cameraObject->transform()), 180), 1.0f);
}

TEST_F(CameraSmoothFollowTest, BelowAboutPointEightFourMetresASecondTheYawIsKept) {
    chase->Reset();
    struct Case {
        // 0.83 and 0.85 enclose the threshold from both sides. The truck moves along +X, so a
        // camera that follows leaves yaw 0 for 90, and 5 degrees is enough to tell.
        float speed;
        bool turns;
    } cases[] = {{0.8f, false}, {0.83f, false}, {0.85f, true}, {3, true}};
    for (const Case& c : cases) {
        truck->transform().SetPositionAndRotation(Vector3::zero, Quaternion::identity);
        chase->Reset();
        Drive(2.0f, {c.speed, 0, 0});
        EXPECT_EQ(AngleDiff(Yaw(cameraObject->transform()), 0) > 5, c.turns) << c.speed;
    }
}

TEST_F(CameraSmoothFollowTest, FollowingTheHeadingInsteadOfTheTravel) {
    chase->FollowVelocity = false;
    chase->Reset();
    // Heading 60 and travel 90 differ on purpose, so the final yaw shows which of them was
    // followed.
    truck->transform().SetRotation(Quaternion::Euler(0, 60, 0));
    Drive(3.0f, {5, 0, 0});
    EXPECT_LT(AngleDiff(Yaw(cameraObject->transform()), 60), 1.0f);
}

// A drag of three fifths of the screen's width (768 pixels) turns the view by 180 degrees;
// drags that begin outside the look area do nothing.
TEST_F(CameraSmoothFollowTest, OrbitDragsTurnTheViewOnlyFromInsideTheLookArea) {
    struct Case {
        const char* name;
        // On a 1280 x 720 screen the look area spans x from 256 to 1024 and y from 288 to 576, and
        // the cases start just beyond one edge or just inside. Only the starting point decides:
        // the drag from x = 300 ends at 1068, outside the area, and still orbits.
        Vector2 from;
        bool orbits;
    } cases[] = {
        {"middle", {300, 400}, true},
        {"lowest 40 %", {300, 280}, false},
        {"just above 40 %", {300, 289}, true},
        {"top fifth", {300, 580}, false},
        {"left fifth", {250, 400}, false},
        {"right fifth", {1030, 400}, false},
    };
    for (const Case& c : cases) {
        Drive(2.0f);  // any earlier orbit is over
        truck->transform().SetPositionAndRotation(Vector3::zero, Quaternion::identity);
        chase->Reset();
        InputFeed::TouchBegin(1, c.from);
        Drive(kStep);
        for (int i = 1; i <= 8; ++i) {
            // Eight moves of 96 pixels make 768, at 22.5 degrees a move.
            InputFeed::TouchMove(1, c.from + Vector2(96.0f * i, 0));
            Drive(kStep);
        }
        EXPECT_EQ(chase->orbitActive(), c.orbits) << c.name;
        if (c.orbits) {
            EXPECT_NEAR(chase->orbitYaw(), 180, 0.01f) << c.name;
        }
        Drive(1.0f);  // the finger still down: the camera swings round
        const float expectedYaw = c.orbits ? 180.0f : 0.0f;
        // An orbiting camera is still easing after a second and gets 5 degrees of tolerance;
        // without an orbit it must not have turned at all.
        EXPECT_LT(AngleDiff(Yaw(cameraObject->transform()), expectedYaw), c.orbits ? 5.0f : 0.01f) << c.name;
        InputFeed::TouchEnd(1);
        Drive(kStep);
        EXPECT_FALSE(chase->orbitActive()) << c.name;
    }
}

TEST_F(CameraSmoothFollowTest, AnOrbitHoldsForOneAndAHalfSecondsThenSwingsBackUnlessLocked) {
    for (bool locked : {false, true}) {
        truck->transform().SetPositionAndRotation(Vector3::zero, Quaternion::identity);
        chase->LockWhenOrbited(locked);  // reverse gear
        chase->Reset();
        Drive(2.0f);
        InputFeed::TouchBegin(1, {400, 400});
        Drive(kStep);
        InputFeed::TouchMove(1, {784, 400});  // a quarter of a turn
        Drive(kStep);
        InputFeed::TouchEnd(1);
        // Still within the hold of 1.5 s, so both variants show the orbited view. The 3 s that
        // follow outlast the hold and leave time to swing back.
        Drive(1.3f);
        EXPECT_LT(AngleDiff(Yaw(cameraObject->transform()), 90), 5) << "held, locked " << locked;
        Drive(3.0f);
        EXPECT_LT(AngleDiff(Yaw(cameraObject->transform()), locked ? 90 : 0), 5) << "locked " << locked;
    }
    // The loop ends with the locked case, so the camera is still at 90 degrees here. Calling this
    // again with the same value must let go of that orbit.
    chase->LockWhenOrbited(true);  // the next gear change: the old orbit is forgotten
    Drive(3.0f);
    EXPECT_LT(AngleDiff(Yaw(cameraObject->transform()), 0), 5);
}

TEST_F(CameraSmoothFollowTest, AWallBehindBringsTheCameraInATriggerDoesNot) {
    for (bool trigger : {false, true}) {
        Engine::Reset();
        // Engine::Reset() takes away the objects built so far, so the scene and the fixture's
        // pointers are made anew for each variant.
        CameraTest::SetUp();
        chase = cameraObject->AddComponent<CameraSmoothFollow>();
        chase->Target = &truck->transform();
        chase->CollisionLayers = 1;
        SceneObject* wall = SceneObject::Create("wall");
        wall->transform().SetPosition({0, 0, -4.5f});  // its face 4 units behind the truck
        auto* box = wall->AddComponent<BoxCollider>();
        box->SetSize({20, 20, 1});
        box->SetTrigger(trigger);
        chase->Reset();
        Drive(kStep);
        if (trigger) {
            EXPECT_FLOAT_EQ(chase->wantedDistance(), 10);
            EXPECT_FLOAT_EQ(chase->wantedHeight(), 5);
        } else {
            // The wanted values change within one frame, while the actual distance eases. The line
            // to the camera rises 5 over 10, so at 4 units back it is 2 up.
            EXPECT_NEAR(chase->wantedDistance(), 4, 1e-3f);
            EXPECT_NEAR(chase->wantedHeight(), 2, 1e-3f) << "where the ray met the wall: 4 back, 2 up";
            // From 10 to 4 is 6 units, which takes 1 s at that speed; 2 s leaves a margin.
            Drive(2.0f);
            EXPECT_NEAR(chase->currentDistance(), 4, 1e-3f) << "eased in at 6 units a second";
            EXPECT_NEAR(cameraObject->transform().position().z, -4, 1e-2f);
        }
    }
}

TEST_F(CameraSmoothFollowTest, NeverLooksUpwardsAtTheLookAtPoint) {
    chase->TargetHeightRatio = 2;  // the look-at point above the camera
    chase->Reset();
    const Transform& cam = cameraObject->transform();
    // The camera is held to a point 0.2 below its own height, above the truck. Seen from 10 units
    // away that is a look about 1 degree downwards.
    const Vector3 expected = Vector3(0, cam.position().y - 0.2f, 0) - cam.position();
    EXPECT_LT(Vector3::Angle(cam.forward(), expected), 0.1f);
    EXPECT_LT(cam.forward().y, 0);
}

}  // namespace
