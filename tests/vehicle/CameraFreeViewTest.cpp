/*
 * Checks the first-person camera, which sits at an eye point on the truck, looks around by touch
 * or gamepad and leans out when turned far to the left. The fixture hangs the eye and the camera
 * under the truck and feeds steering through a member that the tests change. Simulated input goes
 * in through InputFeed, Drive() runs the frames that let the view react, and the results are read
 * from the view's angles and the camera's transform. The last test hands the same camera back and
 * forth between this view and the chase camera.
 */
#include <cmath>

#include "tests/vehicle/CameraTestSupport.h"
#include "vehicle/CameraFreeView.h"
#include "vehicle/CameraSmoothFollow.h"

namespace {

// The driver's eye point on the truck, with the lean-out's start and end points below it; the
// camera parented to the truck.
class CameraFreeViewTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        eye = SceneObject::Create("eye");
        eye->transform().SetParent(&truck->transform());
        eye->transform().SetLocalPosition({-0.5f, 2, 1});
        // The order matters: the lean test takes child 0 of the eye as the start and child 1 as
        // the end. The view is given only the eye, so these points reach it as the eye's children.
        for (auto [name, at] : {std::pair{"lean start", Vector3::zero}, {"lean end", Vector3(-1.5f, 0.2f, 0.3f)}}) {
            SceneObject* p = SceneObject::Create(name);
            p->transform().SetParent(&eye->transform());
            p->transform().SetLocalPosition(at);
        }
        cameraObject->transform().SetParent(&truck->transform());
        view = cameraObject->AddComponent<CameraFreeView>();
        view->Target(&eye->transform());
        // The closure reads `steer` afresh at each call, so a test can steer by assigning the
        // member.
        view->Controller([this] { return steer; });
        view->Reset();
    }
    // A drag of finger 1 from `from` by `by` pixels, in eight moves, the finger kept down.
    void Drag(Vector2 from, Vector2 by) {
        InputFeed::TouchBegin(1, from);
        Drive(kStep);
        // Each move gets its own frame, so the view sees a steady drag and not a single jump.
        for (int i = 1; i <= 8; ++i) {
            InputFeed::TouchMove(1, from + by * (i / 8.0f));
            Drive(kStep);
        }
    }
    void Lift() {
        InputFeed::TouchEnd(1);
        Drive(kStep);
    }
    Vector3 EyeWorld() const { return eye->transform().position(); }
    SceneObject* eye = nullptr;
    CameraFreeView* view = nullptr;
    float steer = 0;
};

TEST_F(CameraFreeViewTest, ResetPutsTheCameraAtTheEyePoint) {
    // Camera and eye share the truck as parent, so their local positions can be compared directly.
    EXPECT_EQ(cameraObject->transform().localPosition(), Vector3(-0.5f, 2, 1));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    truck->transform().SetPositionAndRotation({10, 0, 5}, Quaternion::Euler(0, 90, 0));
    Drive(0.5f);
    EXPECT_LT(Vector3::Distance(cameraObject->transform().position(), EyeWorld()), 1e-4f) << "carried by the truck";
}

TEST_F(CameraFreeViewTest, TheRestViewGlancesIntoTheTurn) {
    view->AutoRotateBack = true;
    struct Case {
        // Full steering gives 10 degrees and half gives 5. At 0.1 the same proportion would give 1
        // degree, but such small steering must leave the view straight ahead.
        float steering, restYaw;
    } cases[] = {{0.5f, 5}, {-1, -10}, {1, 10}, {0.1f, 0}, {-0.05f, 0}};
    for (const Case& c : cases) {
        steer = c.steering;
        // Long enough for the camera's eased yaw to settle on the rest angle.
        Drive(4.0f);
        EXPECT_NEAR(view->restYaw(), c.restYaw, 1e-4f) << c.steering;
        EXPECT_LT(AngleDiff(cameraObject->transform().localEulerAngles().y, c.restYaw), 0.05f) << c.steering;
    }
}

TEST_F(CameraFreeViewTest, ClampAngleKeepsWithinItsLimits) {
    struct Case {
        // Angles count round the circle, and one outside the range goes to the nearer limit: -175
        // is 15 degrees from -160 but only 5 from 180, so it becomes 180. With min above max the
        // range runs through 180: 100 lies inside 50 to -30 and is kept, while 10 is 40 degrees
        // from both ends and takes the minimum.
        float a, min, max, expected;
    } cases[] = {
        {20, -30, 50, 20},  {-47, -30, 50, -30}, {70, -30, 50, 50},   {330, -30, 50, -30},
        {400, -30, 50, 40}, {-150, -160, 180, -150}, {-165, -160, 180, -160}, {-175, -160, 180, 180},
        {-200, -160, 180, 160}, {10, 50, -30, 50}, {100, 50, -30, 100},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CameraFreeView::ClampAngle(c.a, c.min, c.max), c.expected) << c.a;
}

TEST_F(CameraFreeViewTest, TouchLooksAroundAndThePitchStaysWithinItsLimits) {
    Drag({640, 400}, {192, 0});  // a quarter of a half turn to the right
    EXPECT_NEAR(view->yaw(), 45, 0.01f);
    Drive(1.0f);
    EXPECT_LT(AngleDiff(cameraObject->transform().localEulerAngles().y, 45), 0.5f);
    Lift();
    Drag({640, 400}, {0, -300});  // down: +70 wanted, 50 at most
    EXPECT_NEAR(view->pitch(), 50, 0.01f);
    Lift();
    Drag({640, 300}, {0, 250});  // up: back by 58.6, to -8.6
    // Counted from 50 and not from the 70 that was asked for: what went beyond the limit is not
    // remembered, so dragging back takes effect at once.
    EXPECT_NEAR(view->pitch(), 50 - 250 * 180 / 768.0f, 0.01f);
    Lift();
    Drag({640, 300}, {0, 200});  // up again: -30 at least
    EXPECT_NEAR(view->pitch(), -30, 0.01f);
    Lift();
    // The left fifth of the screen ends at x = 256. Counted from inside, these 400 pixels would
    // turn the view by about 94 degrees.
    Drag({100, 400}, {400, 0});  // begins outside the look area
    EXPECT_NEAR(view->pitch(), -30, 0.01f);
    EXPECT_NEAR(view->yaw(), 45, 0.01f);
}

TEST_F(CameraFreeViewTest, LookingFarLeftLeansOutAlongTheTweenAndBackIn) {
    Drag({900, 400}, {-110 * 768 / 180.0f, 0});  // -110 degrees
    Drive(0.5f);
    ASSERT_TRUE(view->outside());
    EXPECT_NEAR(view->leanSample(), 0.5f, 1e-4f) << "half-way at -110";
    const Vector3 start = eye->transform().GetChild(0)->position(), end = eye->transform().GetChild(1)->position();
    // Half-way between the lean points is (-0.75, 0.1, 0.15) from the eye, which is (-1.25, 2.1,
    // 1.15) for a truck at the origin.
    EXPECT_LT(Vector3::Distance(cameraObject->transform().position(), Vector3::Lerp(start, end, 0.5f)), 1e-3f);
    Lift();
    // 300 pixels are about 70 degrees, which would take the yaw from -110 to about -180.
    Drag({900, 400}, {-300, 0});  // far beyond: never below -160
    EXPECT_GE(view->yaw(), -160.0f);
    Drive(1.0f);
    EXPECT_NEAR(view->leanSample(), 1, 1e-4f);
    EXPECT_LT(Vector3::Distance(cameraObject->transform().position(), end), 1e-3f);
    Lift();
    // 600 pixels are about 141 degrees, so from -160 the yaw comes back to about -19, where the
    // camera no longer leans out.
    Drag({300, 400}, {600, 0});  // back to the front
    Drive(1.0f);
    EXPECT_FALSE(view->outside());
    EXPECT_LT(Vector3::Distance(cameraObject->transform().position(), EyeWorld()), 1e-4f) << "back at the eye point";
}

TEST_F(CameraFreeViewTest, TheGamepadLooksOnlyWhenTheGameIsPlayedWithOne) {
    bool gamepad = false;
    view->IsGamepad = [&] { return gamepad; };
    InputFeed::SetAxis("Mouse X", 1);
    Drive(0.2f);
    EXPECT_NEAR(view->yaw(), 0, 1e-4f);
    gamepad = true;
    Drive(0.2f);
    EXPECT_LT(view->yaw(), -1) << "the stick to the right turns m_rotH down, as the game has it";
    // Centres the stick again so that the deflection does not outlast this test.
    InputFeed::SetAxis("Mouse X", 0);
}

// The truck enables one camera component at a time on the main camera: each takes over.
TEST_F(CameraFreeViewTest, SwitchingBetweenTheChaseCameraAndTheFirstPersonView) {
    auto* chase = cameraObject->AddComponent<CameraSmoothFollow>();
    chase->SetEnabled(false);
    chase->Target = &truck->transform();
    // The second round shows that a component takes over again after it has been switched off
    // once.
    for (int round = 0; round < 2; ++round) {
        view->SetEnabled(false);
        // The chase camera is placed in world space, so the truck must not carry it as a child as
        // well.
        cameraObject->transform().SetParent(nullptr);
        chase->SetEnabled(true);
        chase->Reset();
        Drive(0.5f, {0, 0, 4});
        EXPECT_FLOAT_EQ(camera->fieldOfView, 45);
        EXPECT_NEAR(Vector3::Distance(cameraObject->transform().position(), truck->transform().position()),
                    std::sqrt(125.0f), 1e-3f) << "10 behind, 5 up";
        chase->SetEnabled(false);
        cameraObject->transform().SetParent(&truck->transform());
        // No Reset() here: being enabled must be enough for the view to restore its field of view
        // and go back to the eye point.
        view->SetEnabled(true);
        Drive(0.5f, {0, 0, 4});
        EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
        EXPECT_LT(Vector3::Distance(cameraObject->transform().position(), EyeWorld()), 1e-4f) << round;
    }
}

}  // namespace
