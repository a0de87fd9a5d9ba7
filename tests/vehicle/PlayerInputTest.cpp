#include <string>
#include <vector>

#include "PanelTestSupport.h"
#include "core/GearboxType.h"
#include "platform/engine/Time.h"
#include "platform/ui/UIScript.h"

namespace {

// A panel without controls of its own: the base's gear panels and buttons.
class BarePanel : public PlayerInput {
public:
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake) override {
        throttle = brake = steer = handbrake = 0.0f;
    }
};

class PlayerInputTest : public PanelTest {
protected:
    void Make(GearboxType box, int forwardGears) {
        SceneObject* o = SceneObject::Create("Panel");
        panel = o->AddComponent<BarePanel>();
        LayOut(*panel);
        SetForwardGears(drive, forwardGears);
        panel->SetGearbox(static_cast<int>(box), &drive);
        panel->SetGear(drive.first);
        panel->SetGearboxAction([this](const QVObject& request) {
            requests.push_back({request.At(0).As<bool>(), request.At(1).As<int>(-99)});
        });
    }
    // Forward gear k (counting from 1) as a drivetrain index.
    int Forward(int k) const { return drive.first + k - 1; }

    std::vector<std::string> Window() const {
        std::vector<std::string> labels;
        for (int i = 0; i < 5; ++i) labels.push_back(LabelText(panel->Gears[i]));
        return labels;
    }
    // The one engaged button of the six, -1 for none, -2 for more than one.
    int EngagedButton() const {
        int found = -1;
        for (int i = 0; i < 6; ++i)
            if (Engaged(panel->Gears[i])) found = found == -1 ? i : -2;
        return found;
    }

    Drivetrain drive;
    BarePanel* panel = nullptr;
    std::vector<std::pair<bool, int>> requests;
};

struct WindowCase {
    const char* name;
    int forwardGears;
    std::vector<int> engage;  // forward gears 1.., 0 for reverse, in order
    std::vector<std::string> labels;
    int engagedButton;
    int start;
};

class ManualWindowTest : public PlayerInputTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ManualWindowTest, ShowsFiveGearsAndScrollsTwoAtATime) {
    const WindowCase& c = GetParam();
    Make(GearboxType::eManual, c.forwardGears);
    for (int k : c.engage) panel->SetGear(k == 0 ? drive.firstReverse : Forward(k));
    EXPECT_EQ(Window(), c.labels);
    EXPECT_EQ(EngagedButton(), c.engagedButton);
    EXPECT_EQ(panel->uiGearStart(), c.start);
    // Buttons beyond the last gear cannot be pressed; the others can.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panel->Gears[i]->GetComponent<WidgetCollider>()->enabled(), !c.labels[i].empty()) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Gears, ManualWindowTest,
    ::testing::Values(WindowCase{"FiveGearsNeverScroll", 5, {2, 3, 4, 5}, {"1", "2", "3", "4", "5"}, 4, 0},
                      WindowCase{"FourGearsLeaveTheFifthBlank", 4, {4}, {"1", "2", "3", "4", ""}, 3, 0},
                      WindowCase{"SeventhScrollsOnFifth", 7, {2, 3, 4, 5}, {"3", "4", "5", "6", "7"}, 2, 2},
                      WindowCase{"FourthScrollsBack", 7, {5, 4}, {"1", "2", "3", "4", "5"}, 3, 0},
                      WindowCase{"LastGearShownDoesNotScroll", 7, {5, 7}, {"3", "4", "5", "6", "7"}, 4, 2},
                      WindowCase{"EightGearsScrollToTheEnd", 8, {5, 7}, {"5", "6", "7", "8", ""}, 2, 4},
                      WindowCase{"StraightToSixthScrollsOnce", 8, {6}, {"3", "4", "5", "6", "7"}, 3, 2},
                      WindowCase{"ReverseResetsTheWindow", 8, {5, 7, 0}, {"1", "2", "3", "4", "5"}, 5, 0},
                      WindowCase{"FirstAfterReverse", 8, {0, 1}, {"1", "2", "3", "4", "5"}, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayerInputTest, ManualButtonsCarryTheirGearAndAskForIt) {
    Make(GearboxType::eManual, 8);
    panel->SetGear(Forward(5));  // window 3-7
    EXPECT_EQ(panel->Gears[0]->GetComponent<Tag>()->IntValue, 2);
    // Tapping the button labelled 4 asks for exactly that gear, the reverse button for reverse.
    UIScript::Tap(*panel->Gears[1]);
    UIScript::RunUntilIdle(kDt);
    UIScript::Tap(*panel->Gears[5]);
    UIScript::RunUntilIdle(kDt);
    EXPECT_EQ(requests, (std::vector<std::pair<bool, int>>{{true, Forward(4)}, {true, drive.firstReverse}}));
    // The Tag is still -1: the window never writes the reverse button's.
    EXPECT_EQ(panel->Gears[5]->GetComponent<Tag>()->IntValue, -1);
}

TEST_F(PlayerInputTest, DriveAndReverseAskTowardsADirection) {
    Make(GearboxType::eSemiAuto, 6);
    panel->OnDrive();
    panel->OnReverse();
    EXPECT_EQ(requests, (std::vector<std::pair<bool, int>>{{false, 1}, {false, -1}}));
    // Unbound, or a button without a tag: nothing, and nothing breaks.
    SceneObject* untagged = SceneObject::Create("Untagged");
    panel->OnGear(*untagged);
    panel->OnGear();  // no button being clicked
    panel->SetGearboxAction(nullptr);
    panel->OnDrive();
    panel->OnGear(*panel->Gears[0]);
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(PlayerInputTest, SemiAutomaticDriveLabelNamesTheGear) {
    Make(GearboxType::eSemiAuto, 6);
    EXPECT_TRUE(panel->Gearboxes[1]->activeSelf());
    EXPECT_FALSE(panel->Gearboxes[0]->activeSelf());
    EXPECT_FALSE(panel->Gearboxes[2]->activeSelf());
    EXPECT_EQ(LabelText(panel->SemiautoDrive), "D");
    EXPECT_TRUE(Engaged(panel->SemiautoDrive));
    panel->SetGear(Forward(4));
    EXPECT_EQ(LabelText(panel->SemiautoDrive), "D4");
    panel->SetGear(drive.firstReverse);
    EXPECT_FALSE(Engaged(panel->SemiautoDrive));
    EXPECT_TRUE(Engaged(panel->SemiautoReverse));
    EXPECT_EQ(panel->Gear(), drive.firstReverse);
}

TEST_F(PlayerInputTest, SetGearIgnoresWhatItCannotShow) {
    Make(GearboxType::eManual, 6);
    const int third = Forward(3);
    panel->SetGear(third);
    panel->SetGear(drive.neutral);
    EXPECT_EQ(panel->Gear(), third);
    drive.first = 3;  // a gear below first on the manual panel
    panel->SetGear(2);
    EXPECT_EQ(panel->Gear(), third);
    // Without a drivetrain nothing changes; a drivetrain whose owner is gone counts as none.
    SceneObject* truck = SceneObject::Create("Truck");
    panel->SetGearbox(static_cast<int>(GearboxType::eManual), &drive, truck);
    SceneObject::DestroyImmediate(truck);
    EXPECT_EQ(panel->drivetrain(), nullptr);
    panel->SetGear(4);
    EXPECT_EQ(panel->Gear(), third);
    // eNone shows no gear panel.
    panel->SetGearbox(static_cast<int>(GearboxType::eNone), &drive);
    for (const auto& box : panel->Gearboxes) EXPECT_FALSE(box->activeSelf());
}

TEST_F(PlayerInputTest, ClutchWarningFlashesAfterASecondAndEndsGreen) {
    Make(GearboxType::eManual, 6);
    panel->SetGear(Forward(3));
    drive.burnClutch = true;
    Frames(1);
    const float armedAt = Time::time;
    EXPECT_FLOAT_EQ(panel->clutchWarningTime(), armedAt + 1.0f);
    Seconds(0.5f);
    EXPECT_GT(panel->clutchWarningTime(), 0.0f);  // still armed
    EXPECT_EQ(LabelColor(panel->Gears[2]), PlayerInput::kLit);
    // Past the deadline the warning runs: red and green by turns, every 0.1 s.
    while (panel->clutchWarningTime() != 0.0f) Frames(1);
    const float start = Time::time;
    EXPECT_GT(start, armedAt + 1.0f);
    EXPECT_LT(start, armedAt + 1.0f + 2.0f * kDt);
    // Each colour holds for a 0.1 s wait (it ends at the first frame past it).
    std::vector<bool> red{LabelColor(panel->Gears[2]) == PlayerInput::kWarn};
    std::vector<float> changes{start};
    while (panel->clutchWarningTime() == 0.0f && Time::time < start + 3.0f) {
        Frames(1);
        const bool isRed = LabelColor(panel->Gears[2]) == PlayerInput::kWarn;
        if (isRed != red.back()) {
            red.push_back(isRed);
            changes.push_back(Time::time);
        }
    }
    EXPECT_EQ(red, (std::vector<bool>{true, false, true, false, true, false, true, false, true, false}));
    for (std::size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GE(changes[i] - changes[i - 1], 0.1f - 1e-4f) << i;
        EXPECT_LE(changes[i] - changes[i - 1], 0.1f + kDt + 1e-4f) << i;
    }
    // Ten colours, a last 0.1 s, half a second held green, then idle again.
    EXPECT_EQ(LabelColor(panel->Gears[2]), PlayerInput::kLit);
    EXPECT_EQ(panel->clutchWarningTime(), -1.0f);
    EXPECT_GE(Time::time - changes.back(), 0.6f - 1e-4f);
    EXPECT_LE(Time::time - changes.back(), 0.6f + 2.0f * kDt + 1e-4f);
}

TEST_F(PlayerInputTest, GearChangeEndsTheWarningAndItNeedsAnotherSecond) {
    Make(GearboxType::eManual, 6);
    panel->SetGear(Forward(3));
    drive.burnClutch = true;
    Seconds(1.2f);
    ASSERT_EQ(panel->clutchWarningTime(), 0.0f);
    panel->SetGear(Forward(4));
    Seconds(0.1f);
    const float rearmed = panel->clutchWarningTime();
    EXPECT_GT(rearmed, Time::time);  // ended, armed again a full second ahead
    EXPECT_LE(rearmed, Time::time + 1.0f);
    EXPECT_GE(rearmed, Time::time + 0.9f);
    // The condition failing at any point disarms it; first gear never warns.
    drive.burnClutch = false;
    Frames(1);
    EXPECT_EQ(panel->clutchWarningTime(), -1.0f);
    panel->SetGear(Forward(1));
    drive.burnClutch = true;
    Seconds(2.0f);
    EXPECT_EQ(panel->clutchWarningTime(), -1.0f);
}

TEST_F(PlayerInputTest, TurnSignalLightsAndButtons) {
    Make(GearboxType::eAutomatic, 5);
    auto colour = [](const Ref<SceneObject>& b) { return b->GetComponent<Sprite>()->color; };
    struct Case {
        bool left, right, on;
        Color leftColour, rightColour;
    };
    for (const Case& c : {Case{true, false, false, Color::white, Color::white},
                          Case{true, false, true, PlayerInput::kLit, Color::white},
                          Case{true, true, true, PlayerInput::kLit, PlayerInput::kLit},
                          Case{false, true, true, Color::white, PlayerInput::kLit}}) {
        panel->SetDirLights(c.left, c.right, c.on);
        EXPECT_EQ(colour(panel->DirLeft), c.leftColour);
        EXPECT_EQ(colour(panel->DirRight), c.rightColour);
    }
    // Hidden buttons keep their colour.
    panel->ShowDirections(false);
    panel->SetDirLights(false, false, false);
    EXPECT_EQ(colour(panel->DirRight), PlayerInput::kLit);

    int left = 0, right = 0;
    std::vector<bool> horn;
    panel->BindCallbacks([&] { ++left; }, [&] { ++right; }, [&](const QVObject& o) { horn.push_back(o.As<bool>()); });
    panel->OnDirLeft();
    panel->OnDirRight();
    panel->OnDirRight();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 2);
    // The horn sounds while its button is held: a real press, then the release.
    Frames(1);  // first frame: the horn's press events are taken
    UIScript::Press(*panel->Horn);
    Frames(3);
    UIScript::Release();
    Frames(2);
    EXPECT_EQ(horn, (std::vector<bool>{true, false}));
    // A missing horn or turn signals are skipped.
    panel->Horn = nullptr;
    panel->DirLeft = nullptr;
    panel->ShowHorn(false);
    panel->ShowDirections(true);
    panel->SetDirLights(true, true, true);
}

}  // namespace
