/*
 * Drives the slider, button, wheel, tilt and gamepad panels with simulated input and checks the
 * throttle, brake and steering they report. A test presses widgets through UIScript or feeds raw
 * readings through InputFeed, lets frames pass with Frames or Seconds, then samples the panel with
 * Read. Ramps and springs advance with the frames, so the frame counts are part of what is tested.
 * Steering sensitivity is shared through LocalPlayer, and tests that depend on it set it for each
 * row.
 */
#include <cmath>
#include <string>
#include <vector>

#include "PanelTestSupport.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Slider.h"
#include "vehicle/AxisPlayerInput.h"
#include "vehicle/ButtonPlayerInput.h"
#include "vehicle/GamepadPlayerInput.h"
#include "vehicle/TiltPlayerInput.h"
#include "vehicle/WheelPlayerInput.h"

namespace {

// The -9 defaults lie outside every expected range, so a value that GetInput fails to write shows
// up as a failure instead of passing as 0.
struct Drive {
    float throttle = -9, brake = -9, steer = -9, handbrake = -9;
};

// Samples the panel without running a frame, and checks on every call that the handbrake stays at
// 0, whatever the mode.
Drive Read(PlayerInput& panel) {
    Drive d;
    panel.GetInput(d.throttle, d.brake, d.steer, d.handbrake);
    EXPECT_EQ(d.handbrake, 0.0f);
    return d;
}

constexpr float kEps = 1e-4f;

class InputModesTest : public PanelTest {
protected:
    // The panel belongs to its scene object, so the pointer is good only until the engine is
    // reset.
    template <class Mode>
    Mode* MakePanel() {
        return SceneObject::Create("Panel")->AddComponent<Mode>();
    }
    static void SetSensitivity(float s) { LocalPlayer::Instance().SSensitivity = s; }
};

// --- Sliders ---------------------------------------------------------------------------------

class SliderModeTest : public InputModesTest {
protected:
    // The base SetUp has to come first, since the panel and sliders are created in the scene it
    // prepares.
    void SetUp() override {
        InputModesTest::SetUp();
        panel = MakePanel<AxisPlayerInput>();
        panel->Steering = MakeSlider("Steering", 160);
        panel->Accelerator = MakeSlider("Accelerator", 480);
        panel->SteerObject = &panel->Steering->sceneObject();
        panel->AccelObject = &panel->Accelerator->sceneObject();
        Frames(1);
    }
    Slider* MakeSlider(const std::string& name, float x) {
        SceneObject* o = SceneObject::Create(name, &panel->transform());
        o->transform().SetLocalPosition({x, 60, 0});
        auto* bar = o->AddComponent<Sprite>();
        bar->width = 200;
        bar->height = 40;
        auto* slider = o->AddComponent<Slider>();
        // 0.5 is the rest position, so a new slider asks for no steering and no pedal.
        slider->SetValue(0.5f);
        return slider;
    }
    AxisPlayerInput* panel = nullptr;
};

TEST_F(SliderModeTest, SliderPositionsGiveDrivingValues) {
    struct Case {
        float steering, accelerator;
        float steer, throttle, brake;
    };
    // Away from the centre the output is 2 * value - 1: steering 0.75 gives 0.5, and accelerator
    // 0.2 gives throttle -0.6 with brake 0.6. Close to the centre it is 0, as for 0.54, which
    // would otherwise give 0.08. No frame runs between setting and reading, so the springs cannot
    // move the sliders first.
    for (const Case& c : {Case{0.54f, 0.5f, 0, 0, 0}, Case{0.46f, 0.53f, 0, 0, 0}, Case{1.0f, 0.5f, 1, 0, 0},
                          Case{0.0f, 0.5f, -1, 0, 0}, Case{0.75f, 0.2f, 0.5f, -0.6f, 0.6f},
                          Case{0.5f, 0.9f, 0, 0.8f, 0}, Case{0.5f, 0.0f, 0, -1, 1}}) {
        panel->Steering->SetValue(c.steering);
        panel->Accelerator->SetValue(c.accelerator);
        const Drive d = Read(*panel);
        EXPECT_NEAR(d.steer, c.steer, kEps) << c.steering;
        EXPECT_NEAR(d.throttle, c.throttle, kEps) << c.accelerator;
        EXPECT_NEAR(d.brake, c.brake, kEps) << c.accelerator;
    }
}

TEST_F(SliderModeTest, ReleasedSlidersSpringToTheCentre) {
    panel->Steering->SetValue(1.0f);
    panel->Accelerator->SetValue(0.0f);
    Seconds(0.125f);
    EXPECT_NEAR(panel->Steering->value(), 0.75f, kEps);  // 2 per s
    EXPECT_NEAR(panel->Accelerator->value(), 0.5f, kEps);  // 4 per s
    Seconds(0.125f);
    EXPECT_NEAR(panel->Steering->value(), 0.5f, kEps);
    Seconds(0.5f);
    // The exact comparison catches a spring that steps past the centre and swings around it.
    EXPECT_EQ(panel->Steering->value(), 0.5f);  // and stays there
}

TEST_F(SliderModeTest, AHeldSliderStaysWhereTheFingerIs) {
    ASSERT_TRUE(UIScript::Press(*panel->SteerObject));
    Frames(1);
    EXPECT_TRUE(panel->steeringActive());
    EXPECT_FALSE(panel->accelActive());
    // Stands in for the drag. Without the hold, 0.5 s at 2 per s would bring the slider all the
    // way back.
    panel->Steering->SetValue(0.9f);
    Seconds(0.5f);
    EXPECT_EQ(panel->Steering->value(), 0.9f);
    UIScript::Release();
    Frames(1);
    EXPECT_FALSE(panel->steeringActive());
    // From 0.9 the way back is 0.4, which takes 0.2 s at 2 per s, so 0.25 s is enough.
    Seconds(0.25f);
    EXPECT_NEAR(panel->Steering->value(), 0.5f, kEps);
}

// The frames exercise the panel's update and Read exercises GetInput; both have to cope with null
// sliders.
TEST_F(SliderModeTest, MissingSlidersGiveNothing) {
    panel->Steering = nullptr;
    panel->Accelerator = nullptr;
    Frames(2);
    const Drive d = Read(*panel);
    EXPECT_EQ(d.steer, 0.0f);
    EXPECT_EQ(d.throttle, 0.0f);
    EXPECT_EQ(d.brake, 0.0f);
}

// --- Buttons ---------------------------------------------------------------------------------

class ButtonModeTest : public InputModesTest {
protected:
    void SetUp() override {
        InputModesTest::SetUp();
        panel = MakePanel<ButtonPlayerInput>();
        panel->SteerLeftObject = MakeButton("Left", 60, 60, &panel->transform());
        panel->SteerRightObject = MakeButton("Right", 160, 60, &panel->transform());
        panel->AccelObject = MakeButton("Accel", 580, 60, &panel->transform());
        panel->BrakeObject = MakeButton("Brake", 480, 60, &panel->transform());
        Frames(1);
    }
    ButtonPlayerInput* panel = nullptr;
};

TEST_F(ButtonModeTest, SteeringRampsAtTheSensitivity) {
    struct Case {
        float sensitivity, hold, steer, backIn;
    };
    // The ramp runs at the sensitivity per second and stops at 1, and the return runs at twice
    // that. With sensitivity 2, 0.25 s of holding gives 0.5, which is gone after 0.125 s. Each row
    // ends at exactly 0, so the next can start on the same panel.
    for (const Case& c : {Case{1, 0.5f, 0.5f, 0.25f}, Case{1, 2.0f, 1.0f, 0.5f}, Case{2, 0.25f, 0.5f, 0.125f},
                          Case{0.5f, 0.5f, 0.25f, 0.25f}}) {
        SetSensitivity(c.sensitivity);
        UIScript::Press(*panel->SteerRightObject);
        Seconds(c.hold);
        EXPECT_NEAR(Read(*panel).steer, c.steer, kEps) << c.sensitivity << " " << c.hold;
        UIScript::Release();
        // Stops one frame short of the expected return time, so that the single frame after it
        // must bring the steering to 0. This pins the rate from both sides.
        Seconds(c.backIn - kDt);
        EXPECT_GT(Read(*panel).steer, 0.0f) << c.sensitivity;
        Frames(1);
        EXPECT_EQ(Read(*panel).steer, 0.0f) << c.sensitivity;
    }
}

TEST_F(ButtonModeTest, LeftWinsWhenBothAreHeld) {
    // Separate pointer numbers let both buttons be held at once. The result is the full left ramp,
    // not two directions cancelling to 0.
    UIScript::Press(*panel->SteerRightObject, 0);
    UIScript::Press(*panel->SteerLeftObject, 1);
    Seconds(0.5f);
    EXPECT_NEAR(Read(*panel).steer, -0.5f, kEps);
}

TEST_F(ButtonModeTest, PedalsRampUpAndDown) {
    UIScript::Press(*panel->AccelObject, 0);
    UIScript::Press(*panel->BrakeObject, 1);
    Seconds(0.5f);
    EXPECT_NEAR(Read(*panel).throttle, 1.0f, kEps);  // 2 per s
    // Counted at 64 frames per second, with 32 already run. After 51 frames the brake is at 1.25 *
    // 51 / 64, about 0.996, and frame 52 takes it to the limit of 1.
    Frames(51 - 32);
    EXPECT_LT(Read(*panel).brake, 1.0f);  // 1.25 per s: full after 0.8 s
    Frames(1);
    EXPECT_EQ(Read(*panel).brake, 1.0f);
    UIScript::Release(0);
    UIScript::Release(1);
    // Letting go runs at 4 per s, so 15 frames leave the throttle at 0.0625 and the sixteenth
    // reaches 0.
    Frames(15);
    EXPECT_GT(Read(*panel).throttle, 0.0f);
    Frames(1);
    EXPECT_EQ(Read(*panel).throttle, 0.0f);  // 0.25 s to let go
    EXPECT_EQ(Read(*panel).brake, 0.0f);
}

TEST_F(ButtonModeTest, ShowingThePanelClearsItsControls) {
    UIScript::Press(*panel->SteerLeftObject, 0);
    UIScript::Press(*panel->AccelObject, 1);
    Seconds(0.25f);
    panel->Show(false);  // hidden with the fingers down: the flags stay
    UIScript::Release(0);
    UIScript::Release(1);
    Frames(2);
    panel->Show(true);
    // Read straight after Show with no frame between, so Show itself must have zeroed the values.
    const Drive d = Read(*panel);
    EXPECT_EQ(d.steer, 0.0f);
    EXPECT_EQ(d.throttle, 0.0f);
    // A held flag that survived Show would start the ramps again during this time.
    Seconds(0.25f);
    EXPECT_EQ(Read(*panel).steer, 0.0f);
    EXPECT_EQ(Read(*panel).throttle, 0.0f);
}

// --- Wheel -----------------------------------------------------------------------------------

class WheelModeTest : public InputModesTest {
protected:
    static constexpr Vector2 kCentre{320, 180};
    // Less than half the wheel's width of 200, so a finger on this circle is on the wheel.
    static constexpr float kRadius = 80;

    void SetUp() override {
        InputModesTest::SetUp();
        panel = MakePanel<WheelPlayerInput>();
        SceneObject* wheel = SceneObject::Create("Wheel", &panel->transform());
        wheel->transform().SetLocalPosition({kCentre.x, kCentre.y, 0});
        auto* sprite = wheel->AddComponent<Sprite>();
        sprite->width = sprite->height = 200;
        panel->WheelObject = wheel;
        panel->AccelObject = MakeButton("Accel", 580, 60, &panel->transform());
        panel->BrakeObject = MakeButton("Brake", 480, 60, &panel->transform());
        Frames(1);
    }
    // The point at `degrees` clockwise from the top, at radius r from the centre.
    static Vector2 At(float degrees, float r = kRadius) {
        // Sine for x and cosine for y put 0 degrees at the top and make positive angles clockwise:
        // At(90) is (400, 180).
        const float a = degrees * Mathf::Deg2Rad;
        return {kCentre.x + r * std::sin(a), kCentre.y + r * std::cos(a)};
    }
    // A finger put down at `from` degrees and moved round to `to` degrees in 5-degree steps,
    // one per frame, then held (lift with Lift).
    void Turn(float from, float to) {
        // The first frame lets the wheel note the starting direction before the finger moves. The
        // finger is still down when Turn returns, so call Lift before another Turn.
        InputFeed::TouchBegin(0, At(from));
        Frames(1);
        // Small steps keep each change far below 180 degrees, where the direction of a turn would
        // be ambiguous, so turns longer than a full circle add up properly.
        const int steps = static_cast<int>(std::fabs(to - from) / 5.0f);
        for (int i = 1; i <= steps; ++i) {
            InputFeed::TouchMove(0, At(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
    }
    void Lift() {
        InputFeed::TouchEnd(0);
        Frames(1);
    }
    WheelPlayerInput* panel = nullptr;
};

// Crossing the bottom of the wheel (170 to 190 degrees) counts like any other stretch.
TEST_F(WheelModeTest, TheWheelFollowsTheFingerAtTheSensitivity) {
    struct Case {
        float sensitivity, from, to, angle;
    };
    // The wheel angle has the opposite sign to the finger's: 0 to 45 degrees at sensitivity 2
    // gives -90.
    for (const Case& c : {Case{1, 0, 90, -90}, Case{1, 0, -90, 90}, Case{1, 90, 270, -180}, Case{2, 0, 45, -90},
                          Case{0.5f, 180, 0, 90}, Case{1, -30, 300, -330}, Case{1, 170, 190, -20},
                          Case{1, 190, 170, 20}}) {
        // Puts the wheel back to 0 for this row, as the one frame in Lift is too short for it to
        // return by itself.
        panel->Show(true);
        SetSensitivity(c.sensitivity);
        Turn(c.from, c.to);
        EXPECT_NEAR(panel->wheelAngle(), c.angle, 0.05f) << c.from << " to " << c.to;
        EXPECT_NEAR(Read(*panel).steer, -c.angle / 500.0f, 1e-3f);  // clockwise steers right
        // The widget shows the turn.
        const float shown = panel->WheelObject->transform().localEulerAngles().z;
        // Compared as a difference between angles, because Euler angles may come back a full turn
        // away, such as 270 for -90.
        EXPECT_NEAR(Mathf::DeltaAngle(shown, c.angle), 0.0f, 0.05f);
        Lift();
    }
}

TEST_F(WheelModeTest, FullLockAndTheReturnToCentre) {
    Turn(0, 720);  // two turns clockwise
    // The 720 degrees are cut off at the full lock of 500, which reads as steer 1.
    EXPECT_EQ(panel->wheelAngle(), -500.0f);
    EXPECT_EQ(Read(*panel).steer, 1.0f);
    Seconds(0.5f);  // held: no return
    EXPECT_EQ(panel->wheelAngle(), -500.0f);
    Lift();
    // 1.8 s at 270 degrees per s covers 486 of the 500 degrees, so a little is still left.
    Seconds(1.8f);
    EXPECT_NE(panel->wheelAngle(), 0.0f);
    Seconds(0.1f);
    EXPECT_EQ(panel->wheelAngle(), 0.0f);  // about 1.85 s at 270 degrees per s, exactly 0
    Turn(0, -800);
    EXPECT_EQ(Read(*panel).steer, -1.0f);
}

TEST_F(WheelModeTest, TouchesAtTheCentreHaveNoDirection) {
    // Down on the top edge, dragged to 0.05 right of the centre: no turn.
    InputFeed::TouchBegin(0, At(0));
    Frames(1);
    for (float r : {60.0f, 40.0f, 20.0f, 0.05f}) {
        // The larger radii move the finger straight down from the top, which keeps its direction.
        // The last point is 0.05 to the right, and taking a direction from it would read as a
        // quarter turn.
        InputFeed::TouchMove(0, At(90, r) * 0 + Vector2(kCentre.x + (r < 1 ? r : 0), kCentre.y + (r < 1 ? 0 : r)));
        Frames(1);
    }
    EXPECT_EQ(panel->wheelAngle(), 0.0f);
    Lift();
    // A press at the very centre keeps the last direction instead of taking none.
    InputFeed::TouchBegin(0, kCentre + Vector2(0.05f, 0));
    Frames(1);
    InputFeed::TouchMove(0, At(90));
    Frames(1);
    EXPECT_NEAR(panel->wheelAngle(), -90.0f, 0.05f);  // from the top, where the last touch left it
    Lift();
}

TEST_F(WheelModeTest, PedalsAndShowing) {
    UIScript::Press(*panel->BrakeObject, 1);
    // 0.8 s is not a whole number of frames, and the extra frame makes sure the brake has reached
    // its limit.
    Seconds(0.8f + kDt);
    EXPECT_EQ(Read(*panel).brake, 1.0f);
    UIScript::Release(1);
    Seconds(0.25f);
    EXPECT_NEAR(Read(*panel).brake, 0.5f, 0.02f);  // the wheel's brake lets go at 2 per s
    UIScript::Press(*panel->AccelObject, 1);
    Turn(0, 90);
    // Called with the wheel turned and the accelerator still pressed; all three values must be 0
    // at once.
    panel->Show(true);
    const Drive d = Read(*panel);
    EXPECT_EQ(d.steer, 0.0f);
    EXPECT_EQ(d.throttle, 0.0f);
    EXPECT_EQ(d.brake, 0.0f);
}

TEST_F(WheelModeTest, AWheelWithoutLockDoesNotSteer) {
    panel->MaxSteerAngle = 0;  // a zero full lock would divide by zero
    Turn(0, 90);
    const Drive d = Read(*panel);
    EXPECT_EQ(panel->wheelAngle(), 0.0f);
    // With a lock of 0 the division would be 0 / 0, which is NaN, and NaN fails an equality check.
    EXPECT_EQ(d.steer, 0.0f);
    Lift();
}

// --- Tilt ------------------------------------------------------------------------------------

TEST_F(InputModesTest, TiltSteersByTheAccelerationAtTheSensitivity) {
    auto* panel = MakePanel<TiltPlayerInput>();
    Frames(1);
    struct Case {
        float sensitivity, x, steer;
    };
    // Steer is 2 * sensitivity * x, limited to -1 and 1: sensitivity 2 and x 0.1 give 0.4, while x
    // 0.3 would give 1.2 and is cut to 1.
    for (const Case& c : {Case{2, 0.1f, 0.4f}, Case{2, 0.3f, 1}, Case{1, 0.5f, 1}, Case{1, -0.25f, -0.5f},
                          Case{1, -2, -1}, Case{0, 0.5f, 0}}) {
        SetSensitivity(c.sensitivity);
        InputFeed::SetAcceleration({c.x, 0, -1});
        Frames(1);
        EXPECT_NEAR(Read(*panel).steer, c.steer, kEps) << c.sensitivity << " " << c.x;
    }
}

TEST_F(InputModesTest, TiltPedals) {
    auto* panel = MakePanel<TiltPlayerInput>();
    panel->AccelObject = MakeButton("Accel", 580, 60, &panel->transform());
    panel->BrakeObject = MakeButton("Brake", 480, 60, &panel->transform());
    Frames(1);
    UIScript::Press(*panel->AccelObject, 0);
    Seconds(0.25f);
    EXPECT_NEAR(Read(*panel).throttle, 0.5f, kEps);
    // The finger stays down here, so a press from before Show must not count again until it is
    // made anew.
    panel->Show(true);
    EXPECT_EQ(Read(*panel).throttle, 0.0f);
    Seconds(0.25f);
    EXPECT_EQ(Read(*panel).throttle, 0.0f);  // the held flag went with Show
}

// --- Gamepad ---------------------------------------------------------------------------------

TEST_F(InputModesTest, GamepadTriggersCountAsReleasedUntilFirstMoved) {
    struct Case {
        const char* name;
        std::vector<float> readings;  // one per frame
        float pedal;                  // after the last
    };
    // Once an axis has moved, the pedal is (reading + 1) / 2, so 0.6 gives 0.8 and -1 gives 0. An
    // untouched trigger reads 0, which would mean a half-pressed pedal, so it counts as released
    // until a clear movement: 0.1 is too small, 0.3 is enough.
    for (const Case& c : {Case{"untouched", {0}, 0}, Case{"barely moved", {0.05f, 0.1f, 0}, 0},
                          Case{"moved, then back to 0", {1, 0}, 0.5f}, Case{"released", {0.8f, -1}, 0},
                          Case{"reports released first", {-1, 0}, 0.5f}, Case{"half", {0.3f, 0}, 0.5f},
                          Case{"pressed", {0.6f}, 0.8f}}) {
        for (const char* axis : {"ThrottleAxis", "BrakeAxis"}) {
            // Each row and axis needs a new panel, because a panel remembers that its trigger has
            // moved.
            Engine::Reset();
            auto* panel = MakePanel<GamepadPlayerInput>();
            for (float r : c.readings) {
                InputFeed::SetAxis(axis, r);
                Frames(1);
                Read(*panel);  // the truck reads every frame
            }
            const Drive d = Read(*panel);
            EXPECT_NEAR(std::string(axis) == "ThrottleAxis" ? d.throttle : d.brake, c.pedal, kEps)
                << c.name << " " << axis;
            // Moving one trigger must not wake the other, whose 0 would then read as half pressed.
            EXPECT_EQ(std::string(axis) == "ThrottleAxis" ? d.brake : d.throttle, 0.0f) << c.name;
        }
    }
}

TEST_F(InputModesTest, GamepadSteeringDeadZoneAndButtons) {
    auto* panel = MakePanel<GamepadPlayerInput>();
    // Readings below 0.2 either way give 0. From 0.2 on they pass unchanged instead of being
    // stretched to start at 0.
    for (auto [reading, steer] : std::vector<std::pair<float, float>>{
             {0.15f, 0}, {-0.19f, 0}, {0.2f, 0.2f}, {0.25f, 0.25f}, {-1, -1}, {1, 1}}) {
        InputFeed::SetAxis("SteeringAxis", reading);
        Frames(1);
        EXPECT_EQ(Read(*panel).steer, steer) << reading;
    }
    int left = 0, right = 0;
    std::vector<bool> horn;
    panel->BindCallbacks([&] { ++left; }, [&] { ++right; }, [&](const QVObject& o) { horn.push_back(o.As<bool>()); });
    InputFeed::ButtonPress("DirLeft");
    InputFeed::ButtonDown("Horn");
    Frames(1);
    InputFeed::ButtonDown("DirRight");
    Frames(5);  // held buttons act once
    InputFeed::ButtonUp("Horn");
    InputFeed::ButtonUp("DirRight");
    Frames(2);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    // The horn reports both edges, one true when pressed and one false when let go, with nothing
    // in between over the frames it is held.
    EXPECT_EQ(horn, (std::vector<bool>{true, false}));
    // Its gear operations find no panels.
    Drivetrain drive;
    panel->SetGearbox(0, &drive);
    panel->SetGear(drive.first + 1);
    // -1 cannot be mistaken for a gear, whereas 0 is reverse.
    EXPECT_EQ(panel->Gear(), -1);
}

}  // namespace
