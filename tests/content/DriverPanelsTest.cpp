/*
 * Builds the four driver panels for a 1280 by 720 screen and works them with scripted touches. One
 * test raycasts at every control's centre, one follows taps through to the bound callbacks and
 * their payloads, and one lets a panel steer an assembled truck through physics until its gear
 * changes. Gestures are played out by the UI script and simulation time by fixed frames, so
 * results are read only after the step that produces them. Engine and local player are global
 * state, reset on both sides of each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/ui/DriverPanels.h"
#include "core/GearboxType.h"
#include "core/LocalPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Screen.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/UIScript.h"
#include "vehicle/AxisPlayerInput.h"
#include "vehicle/ButtonPlayerInput.h"
#include "vehicle/CarController.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/TiltPlayerInput.h"
#include "vehicle/TruckAssembly.h"
#include "vehicle/WheelPlayerInput.h"

namespace {

// Seconds per step, for engine frames and UI playback alike: Frames(50) is one second.
constexpr float kDt = 0.02f;

class DriverPanelsTest : public ::testing::Test {
protected:
    // The resolution has to be set before Build, which is handed the screen's width and height.
    void SetUp() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
        Screen::SetResolution(1280, 720);
        panels = DriverPanels::Build(nullptr, Screen::width, Screen::height);
    }
    void TearDown() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(kDt);
    }
    // Plays the scripted gestures to their end, so the callbacks of a tap have run before a test
    // reads what they recorded.
    static void Play() { UIScript::RunUntilIdle(kDt); }
    std::vector<PlayerInput*> All() const { return {panels.axis, panels.buttons, panels.tilt, panels.wheel}; }

    DriverPanels panels;
};

// Every control of every panel lies on the screen and is what a finger at its centre reaches.
TEST_F(DriverPanelsTest, EveryControlIsOnScreenAndReachable) {
    // Modes 0 to 3 follow the order of All(). An unknown mode such as 7 yields null, not a default
    // panel.
    EXPECT_EQ(panels.ForMode(0), panels.axis);
    EXPECT_EQ(panels.ForMode(1), panels.buttons);
    EXPECT_EQ(panels.ForMode(2), panels.tilt);
    EXPECT_EQ(panels.ForMode(3), panels.wheel);
    EXPECT_EQ(panels.ForMode(7), nullptr);
    Drivetrain drive;
    for (PlayerInput* p : All()) EXPECT_FALSE(p->sceneObject().activeSelf()) << "made hidden";
    // The gearbox setting decides which controls are expected: 0 only the common ones, 1 also the
    // drive and reverse buttons, 2 also the gear buttons.
    for (int box : {0, 1, 2}) {
        for (PlayerInput* p : All()) {
            p->Show(true);
            p->SetGearbox(box, &drive);
            Frames(1);
            std::vector<SceneObject*> controls{p->DirLeft.get(), p->DirRight.get(), p->Horn.get()};
            if (box == 1) controls.insert(controls.end(), {p->SemiautoDrive.get(), p->SemiautoReverse.get()});
            if (box == 2)
                for (const auto& g : p->Gears) controls.push_back(g.get());
            // These casts are not exclusive: a panel that is also a PedalPlayerInput adds its
            // pedals to its own steering controls.
            if (auto* a = dynamic_cast<AxisPlayerInput*>(p)) controls.insert(controls.end(), {a->SteerObject.get(), a->AccelObject.get()});
            if (auto* b = dynamic_cast<ButtonPlayerInput*>(p))
                controls.insert(controls.end(), {b->SteerLeftObject.get(), b->SteerRightObject.get()});
            if (auto* pedals = dynamic_cast<PedalPlayerInput*>(p))
                controls.insert(controls.end(), {pedals->AccelObject.get(), pedals->BrakeObject.get()});
            if (auto* w = dynamic_cast<WheelPlayerInput*>(p)) controls.push_back(w->WheelObject.get());
            for (SceneObject* c : controls) {
                ASSERT_NE(c, nullptr) << p->name();
                Vector2 at;
                ASSERT_TRUE(UIScript::ScreenPoint(*c, at)) << c->name;
                EXPECT_GE(at.x, 0);
                EXPECT_GE(at.y, 0);
                // Strictly less, because x = 1280 is already the first pixel beyond a screen 1280
                // wide.
                EXPECT_LT(at.x, Screen::width);
                EXPECT_LT(at.y, Screen::height);
                SceneObject* hit = UIEvents::Raycast(at);
                // A direct child of the control, such as a button's label, may take the hit;
                // anything else counts as covering it.
                EXPECT_TRUE(hit == c || (hit && hit->transform().parent() == &c->transform()))
                    << p->name() << ": " << c->name << " is covered by " << (hit ? hit->name : std::string("nothing"));
            }
            // Hidden again so that this panel cannot cover the controls of the next one.
            p->Show(false);
        }
    }
}

TEST_F(DriverPanelsTest, ButtonsReachTheirActions) {
    Drivetrain drive;
    drive.gearRatios = {-5, 0, 5, 4, 3, 2.5f, 2, 1.5f, 1};  // seven forward gears
    for (PlayerInput* p : All()) {
        p->Show(true);
        p->SetGearbox(static_cast<int>(GearboxType::eManual), &drive);
        p->SetGear(drive.first + 4);  // fifth: the window shows 3 to 7
        // A request is a pair: true with a gear index from the gear buttons, false with 1 or -1
        // from the drive and reverse buttons.
        std::vector<std::pair<bool, int>> requests;
        int left = 0, right = 0;
        std::vector<bool> horn;
        p->SetGearboxAction([&](const QVObject& r) { requests.push_back({r.At(0).As<bool>(), r.At(1).As<int>()}); });
        // The callbacks capture locals of this loop pass by reference, so every gesture is played
        // out before the pass ends.
        p->BindCallbacks([&] { ++left; }, [&] { ++right; }, [&](const QVObject& o) { horn.push_back(o.As<bool>()); });
        Frames(1);
        EXPECT_EQ(p->Gears[0]->GetComponentInChildren<Label>(true)->text(), "3") << p->name();
        // With the window at 3 to 7, Gears[0] is third and asks for drive.first + 2. Gears[5]
        // follows the five forward buttons and asks for reverse.
        for (SceneObject* b : {p->Gears[0].get(), p->Gears[5].get(), p->DirLeft.get(), p->DirRight.get()}) {
            UIScript::Tap(*b);
            Play();
        }
        // The horn reports both edges, true on press and false on release, so it is held for two
        // frames here.
        UIScript::Press(*p->Horn);
        Frames(2);
        UIScript::Release();
        Play();
        EXPECT_EQ(requests, (std::vector<std::pair<bool, int>>{{true, drive.first + 2}, {true, drive.firstReverse}}))
            << p->name();
        EXPECT_EQ(left, 1) << p->name();
        EXPECT_EQ(right, 1) << p->name();
        EXPECT_EQ(horn, (std::vector<bool>{true, false})) << p->name();
        // The gearbox action bound above stays in force across this change; only the recorded
        // requests are cleared.
        p->SetGearbox(static_cast<int>(GearboxType::eSemiAuto), &drive);
        requests.clear();
        UIScript::Tap(*p->SemiautoDrive);
        Play();
        UIScript::Tap(*p->SemiautoReverse);
        Play();
        EXPECT_EQ(requests, (std::vector<std::pair<bool, int>>{{false, 1}, {false, -1}})) << p->name();
        p->Show(false);
    }
}

// The truck's side of a panel, as small as it can be: the panel's driving values and its
// direct gear requests go to the controller base.
class PanelDriver : public CarController {
public:
    Ref<PlayerInput> panel;
    // Gear index to ask for, -1 for none. Zero cannot mean none, since index 0 is a real gear.
    int requested = -1;
    // Writes the gear only when one was requested, otherwise the caller's value stands. The
    // request is not cleared, so it repeats on each call until another button replaces it.
    void GetInput(float& t, float& b, float& s, float& h, float& c, bool& e, int& g) override {
        if (PlayerInput* p = panel.get()) p->GetInput(t, b, s, h);
        c = 0;
        e = false;
        if (requested >= 0) g = requested;
    }
};

TEST_F(DriverPanelsTest, AGearButtonShiftsTheTruck) {
    SceneObject* road = SceneObject::Create("Road");
    // A flat square of 1000 by 1000 at height 0, two triangles wound the same way. The truck
    // starts 0.05 above it.
    road->AddComponent<MeshCollider>()->SetMesh({{-500, 0, -500}, {-500, 0, 500}, {500, 0, -500}, {500, 0, 500}},
                                                {0, 1, 2, 2, 1, 3});
    CarPhysics* truck = AssembleTruck("Truck", TruckFigures{}, Vector3(0, 0.05f, 0));
    Drivetrain& d = truck->drivetrain;
    // Both are off so that a gear change can be traced to the button.
    d.automatic = false;
    d.autoReverse = false;
    auto* driver = truck->sceneObject().AddComponent<PanelDriver>();
    PlayerInput* p = panels.buttons;
    driver->panel = p;
    p->Show(true);
    p->SetGearbox(static_cast<int>(GearboxType::eManual), &d, truck);
    p->SetGearboxAction([driver](const QVObject& r) {
        if (r.At(0).As<bool>()) driver->requested = r.At(1).As<int>();
    });
    Frames(25);
    // No SetGear has moved the window yet, so it starts at first gear and third is on Gears[2],
    // not on Gears[0] as in the test above.
    UIScript::Tap(*p->Gears[2]);  // labelled 3
    Play();
    Frames(50);
    EXPECT_EQ(d.gear, d.first + 2);
    p->SetGear(d.gear);
    EXPECT_EQ(p->Gear(), d.first + 2);
    // Gears[5] is reverse here too, whichever forward gears the window shows.
    UIScript::Tap(*p->Gears[5]);
    Play();
    Frames(50);
    EXPECT_EQ(d.gear, d.firstReverse);
}

}  // namespace
