/*
 * Drives a truck on a flat road through one driver panel by feeding made-up touches, tilt or
 * gamepad axes into InputFeed. Hand turns each step of the script into the input that the chosen
 * panel reads, the panel turns that into driving values, and PanelTruck passes them on to the
 * controller. Run builds the scene, connects panel, gearbox and driver, and then lets CheckRun
 * call the script and the printed rows by frame number.
 */
#include "app/PanelDrive.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/CheckRun.h"
#include "app/Options.h"
#include "content/ui/DriverPanels.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/InputFeed.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIScript.h"
#include "vehicle/AxisPlayerInput.h"
#include "vehicle/ButtonPlayerInput.h"
#include "vehicle/CarController.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/GamepadPlayerInput.h"
#include "vehicle/TiltPlayerInput.h"
#include "vehicle/TruckAssembly.h"
#include "vehicle/TruckGauges.h"
#include "vehicle/WheelPlayerInput.h"

namespace {
// The script's frame numbers rest on this: 50 frames make a second, so the 300 frames between
// pressing and lifting the accelerator are 6 s.
constexpr float kDt = 0.02f;
// Two ids, so that steering and accelerator can be held at once. The brake shares the
// accelerator's finger, which must therefore be lifted first.
constexpr int kAccelFinger = 1, kSteerFinger = 2;

// The truck's side of the panel: its driving values into the controller base.
class PanelTruck : public CarController {
public:
    Ref<PlayerInput> panel;
    // Everything starts from zero, so without a panel the truck gets no input. The panel supplies
    // the first four values; `c` and `e` stay at 0 and false, and the last argument is left as it
    // came.
    void GetInput(float& t, float& b, float& s, float& h, float& c, bool& e, int&) override {
        t = b = s = h = c = 0.0f;
        e = false;
        if (PlayerInput* p = panel.get()) p->GetInput(t, b, s, h);
    }
};

Vector2 Centre(const Ref<SceneObject>& o) {
    Vector2 at;
    if (o) UIScript::ScreenPoint(*o, at);
    return at;
}

// The scripted hand, by mode: down and up of the accelerator, the steering and the brake.
struct Hand {
    std::string mode;
    // Not owned; Run sets it before the script starts.
    PlayerInput* panel = nullptr;

    // The order of the tests matters: the gamepad has nothing to touch, the axis panel has a
    // slider, and whatever is left is cast unchecked to PedalPlayerInput, so a new panel without
    // pedals needs its own case above. A gamepad pedal at rest is -1, not 0.
    void Accelerator(bool down) {
        if (mode == "gamepad") return InputFeed::SetAxis("ThrottleAxis", down ? 1.0f : -1.0f);
        if (auto* a = dynamic_cast<AxisPlayerInput*>(panel)) return Slide(a->Accelerator.get(), down ? 0.95f : -1);
        Touch(kAccelFinger, static_cast<PedalPlayerInput*>(panel)->AccelObject, down);
    }
    void Brake(bool down) {
        if (mode == "gamepad") return InputFeed::SetAxis("BrakeAxis", down ? 1.0f : -1.0f);
        // The same slider as the accelerator, held near its other end: 0.05 against 0.95.
        if (auto* a = dynamic_cast<AxisPlayerInput*>(panel)) return Slide(a->Accelerator.get(), down ? 0.05f : -1);
        Touch(kAccelFinger, static_cast<PedalPlayerInput*>(panel)->BrakeObject, down);
    }
    void SteerRight(bool on) {
        if (mode == "gamepad") return InputFeed::SetAxis("SteeringAxis", on ? 0.5f : 0.0f);
        // 0.25 sideways against 1 downwards is a tilt of about 14 degrees.
        if (mode == "tilt") return InputFeed::SetAcceleration({on ? 0.25f : 0.0f, 0, -1});
        if (auto* a = dynamic_cast<AxisPlayerInput*>(panel)) return Slide(a->Steering.get(), on ? 0.75f : -1, kSteerFinger);
        if (auto* b = dynamic_cast<ButtonPlayerInput*>(panel)) return Touch(kSteerFinger, b->SteerRightObject, on);
        if (auto* w = dynamic_cast<WheelPlayerInput*>(panel)) {
            // A finger from the top of the wheel a quarter turn clockwise, then let go.
            const Vector2 c = Centre(w->WheelObject);
            if (!on) return InputFeed::TouchEnd(kSteerFinger);
            // The offset runs from (0, 80) to (80, 0) in nine steps of 10 degrees; the third, at
            // 30 degrees, is about (40, 69). The finger then stays down, holding the wheel turned
            // until SteerRight(false).
            InputFeed::TouchBegin(kSteerFinger, c + Vector2(0, 80));
            for (int i = 1; i <= 9; ++i) {
                const float a = 10.0f * static_cast<float>(i) * 3.14159265f / 180.0f;
                InputFeed::TouchMove(kSteerFinger, c + Vector2(80 * std::sin(a), 80 * std::cos(a)), i);
            }
        }
    }
    static void Touch(int finger, const Ref<SceneObject>& o, bool down) {
        down ? InputFeed::TouchBegin(finger, Centre(o)) : InputFeed::TouchEnd(finger);
    }
    // A finger put on the slider at value v (below 0: lifted).
    static void Slide(Slider* s, float v, int finger = kAccelFinger) {
        if (!s) return;
        v < 0 ? InputFeed::TouchEnd(finger) : InputFeed::TouchBegin(finger, s->PointOf(v));
    }
};
}  // namespace

int PanelDrive::Run(const Options& options) {
    // Set before the panels are built, since their layout takes its width and height from Screen.
    Screen::SetResolution(1280, 720);
    SceneObject* road = SceneObject::Create("Road");
    // Two triangles with the same winding, so both face the same way, make a square of 2000 by
    // 2000. The truck starts at z = -900, with 1900 of road towards +z.
    road->AddComponent<MeshCollider>()->SetMesh({{-1000, 0, -1000}, {-1000, 0, 1000}, {1000, 0, -1000}, {1000, 0, 1000}},
                                                {0, 1, 2, 2, 1, 3});
    CarPhysics* truck = AssembleTruck("Truck", TruckFigures{}, Vector3(0, 0.05f, -900.0f));
    auto* driver = truck->sceneObject().AddComponent<PanelTruck>();

    const DriverPanels panels = DriverPanels::Build(nullptr, Screen::width, Screen::height);
    Hand hand{options.panelDrive, nullptr};
    const std::string& m = options.panelDrive;
    if (m == "gamepad") {
        SceneObject* pad = SceneObject::Create("__gamepad__");
        pad->SetActive(false);
        hand.panel = pad->AddComponent<GamepadPlayerInput>();
        // Both pedals are put at rest before the pad's object is made active below; an axis at 0
        // would be a pedal halfway down.
        InputFeed::SetAxis("ThrottleAxis", -1);
        InputFeed::SetAxis("BrakeAxis", -1);
    } else {
        hand.panel = panels.ForMode(m == "axis" ? 0 : m == "buttons" ? 1 : m == "tilt" ? 2 : 3);
        hand.panel->Show(true);
    }
    hand.panel->sceneObject().SetActive(true);
    hand.panel->SetGearbox(0, &truck->drivetrain, truck);
    driver->panel = hand.panel;

    std::printf("panel-drive: the test truck driven through the %s panel for %.0f s: accelerator 6 s (steering "
                "right for 2), then the brake\n",
                m.c_str(), static_cast<double>(kSeconds));
    std::printf("%6s %8s %6s %6s %6s %9s %s\n", "time s", "throttle", "brake", "steer", "gear", "speed m/s", "reversing");
    // 16 / 0.02 gives 800 frames; the added half rounds the quotient, which in floats may fall
    // just short of 800.
    CheckRun run(options, "panel-drive", static_cast<int>(kSeconds / kDt + 0.5f));
    run.FixFrameTime(kDt);
    // The script counts the frames from 0.
    auto script = [&](int f) {
        // CheckRun's count starts at 1, hence the shift.
        const int frame = f - 1;
        if (frame == 10) {
            hand.Accelerator(true);
            hand.SteerRight(true);
        }
        if (frame == 110) hand.SteerRight(false);
        if (frame == 310) hand.Accelerator(false);
        // Two frames after the lift, because in the touch modes the same finger goes down again.
        // The brake is then held to the end, from 6.24 s on.
        if (frame == 312) hand.Brake(true);
    };
    auto row = [&](int f) {
        const int frame = f - 1;
        const float t = static_cast<float>(frame) * kDt;
        // 25 frames of 0.02 s are half a second.
        if (frame % 25 == 0) {
            float th = 0, br = 0, st = 0, hb = 0;
            // Asks the panel itself, so the row shows its raw output beside the truck's response.
            hand.panel->GetInput(th, br, st, hb);
            const Drivetrain& d = truck->drivetrain;
            const std::string g = TruckGauges::GearText(d);
            std::printf("%6.1f %8.2f %6.2f %6.2f %6s %9.2f %s\n", static_cast<double>(t), static_cast<double>(th),
                        static_cast<double>(br), static_cast<double>(st), g.c_str(),
                        static_cast<double>(truck->ForwardSpeed()), driver->reverse ? "yes" : "no");
        }
    };
    run.Run(row, script);
    std::printf("panel-drive: %d frames, %.1f s game time\n", run.frames(), static_cast<double>(Time::time));
    return CheckRun::Finish(0);
}
