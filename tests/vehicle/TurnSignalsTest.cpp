/*
 * Drives a truck's turn signals through simulated time and checks the lamp brightness, the clicks
 * and the messages sent to the panel. The fixture supplies two lamp materials, a steering value
 * that tests change at will, and a callback that collects the messages in order. A test sets a
 * side with SetDirLights, lets time pass with Run, and then compares the collected messages and
 * the material's _Intensity. The steering at the moment a signal is set matters, because the
 * automatic cancel is measured from it.
 */
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "tests/vehicle/LampTestSupport.h"
#include "vehicle/TurnSignals.h"

namespace {

// One message to the panel: which sides are set and whether the lamp is in its lit phase. The
// defaulted comparison lets a test check a whole sequence at once, order included.
struct Notice {
    bool left, right, on;
    bool operator==(const Notice&) const = default;
};

class TurnSignalsTest : public LampTest {
protected:
    void SetUp() override {
        LampTest::SetUp();
        SceneObject* o = Dormant("truck");
        signals = o->AddComponent<TurnSignals>();
        signals->DirLeftMat = left;
        signals->DirRightMat = right;
        signals->BlinkAudio = AudioClip::Create("blink", 0.05f);
        // Reads the fixture's field at each call, so a test steers by assigning steer and then
        // letting time run.
        signals->steerInput = [this] { return steer; };
        signals->SetSignalsCallback([this](const QVObject& list) {
            notices.push_back({*list.At(0).Get<bool>(), *list.At(1).Get<bool>(), *list.At(2).Get<bool>()});
        });
        // Activated last, so the component starts with its materials, clip and callbacks already
        // in place.
        o->SetActive(true);
    }
    // Counts the one-shot sounds played so far; a truck without an audio source counts as no
    // clicks.
    int Clicks() const {
        auto* source = signals->GetComponent<AudioSource>();
        return source ? static_cast<int>(source->oneShots().size()) : 0;
    }
    std::shared_ptr<Material> left = Lamp("left"), right = Lamp("right");
    TurnSignals* signals = nullptr;
    float steer = 0;
    std::vector<Notice> notices;
};

TEST_F(TurnSignalsTest, CreatedDarkAndEachSideTogglesAndCancelsTheOther) {
    EXPECT_FLOAT_EQ(left->GetFloat("_Intensity"), 0.01f);
    EXPECT_FLOAT_EQ(right->GetFloat("_Intensity"), 0.01f);
    // The truck's buttons: SetDirLights(!Left, false) and SetDirLights(false, !Right).
    signals->SetDirLights(!signals->Left(), false);
    EXPECT_TRUE(signals->Left());
    signals->SetDirLights(false, !signals->Right());
    EXPECT_FALSE(signals->Left());
    EXPECT_TRUE(signals->Right());
    signals->SetDirLights(false, !signals->Right());
    EXPECT_FALSE(signals->Right());
    EXPECT_EQ(notices, (std::vector<Notice>{{true, false, false}, {false, true, false}, {false, false, false}}));
    Run(1.0f);
    EXPECT_FLOAT_EQ(right->GetFloat("_Intensity"), 0.01f) << "off: nothing blinks";
}

TEST_F(TurnSignalsTest, ClicksAndTellsThePanelAtEachFlashOnlyTheSetSideBlinks) {
    signals->SetDirLights(true, false);
    notices.clear();
    // The run ends 0.06 s after the third peak, while the lamp is still held bright. That is why
    // the list ends with an "on" message and the left lamp is still above 0.5.
    Run(2.1f);
    // Peaks 0.44 s, 1.24 s and 2.04 s after setting: on, then off once the bright hold ends.
    EXPECT_EQ(notices, (std::vector<Notice>{{true, false, true}, {true, false, false}, {true, false, true},
                                            {true, false, false}, {true, false, true}}));
    EXPECT_EQ(Clicks(), 3);
    EXPECT_FLOAT_EQ(right->GetFloat("_Intensity"), 0.01f);
    EXPECT_GT(left->GetFloat("_Intensity"), 0.5f);
}

// The steering cases: set at 0.3, then a path of steering inputs (each held 0.1 s).
TEST_F(TurnSignalsTest, SteeringAwayAndBackCancelsTheSignal) {
    // Distances count from the steering at which the signal was set. From 0.3, turning to 0.75
    // (0.45 away) arms the cancel but 0.65 (0.35 away) does not. Once armed, 0.55 (0.25 away)
    // keeps blinking and 0.49 (0.19 away) puts the signal out.
    struct Case {
        const char* name;
        std::vector<float> path;
        bool armedAfter, blinkingAfter;
    } cases[] = {
        {"turn to 0.75 arms", {0.75f}, true, true},
        {"back to 0.55 does not cancel yet", {0.75f, 0.55f}, true, true},
        {"at 0.49 it goes out", {0.75f, 0.55f, 0.49f}, false, false},
        {"only to 0.65 never arms", {0.65f, 0.4f, 0.3f}, false, true},
        {"the other way round too", {-0.2f, 0.25f}, false, false},
    };
    for (const Case& c : cases) {
        // Some rows leave the signal blinking, so it is switched off first. The steering is set
        // before the new signal because that value becomes its reference.
        signals->SetDirLights(false, false);
        steer = 0.3f;
        signals->SetDirLights(false, true);
        notices.clear();
        for (float s : c.path) {
            steer = s;
            Run(0.1f);
        }
        EXPECT_EQ(signals->autoOffArmed(), c.armedAfter) << c.name;
        EXPECT_EQ(signals->Right(), c.blinkingAfter) << c.name;
        if (!c.blinkingAfter) {
            EXPECT_EQ(notices.back(), (Notice{false, false, false})) << c.name << ": the panel arrow turns white";
            EXPECT_FLOAT_EQ(right->GetFloat("_Intensity"), 0.01f) << c.name;
        }
    }
}

TEST_F(TurnSignalsTest, ANewSignalAfterAHandCancelOfAnArmedOneBlinksUntilItsOwnTurnEnds) {
    steer = 0;
    signals->SetDirLights(true, false);
    steer = 0.5f;
    Run(0.1f);
    ASSERT_TRUE(signals->autoOffArmed());
    signals->SetDirLights(false, false);  // by hand
    signals->SetDirLights(false, true);   // a new signal at steering 0.5
    // This is 0.05 from the new reference of 0.5, so an arming left over from the first signal
    // would cancel the new one at once.
    steer = 0.45f;
    Run(0.5f);
    EXPECT_TRUE(signals->Right()) << "the old arming is gone";
    steer = 1.0f;
    Run(0.1f);
    steer = 0.5f;
    Run(0.1f);
    EXPECT_FALSE(signals->Right());
}

// Both new materials get the present brightness, the right one too, although only the left side is
// set.
TEST_F(TurnSignalsTest, InitializeTakesNewMaterialsAtTheCurrentLevel) {
    signals->SetDirLights(true, false);
    Run(0.5f);  // bright
    auto newLeft = Lamp("new left"), newRight = Lamp("new right");
    signals->Initialize(newLeft, newRight);
    EXPECT_NEAR(newLeft->GetFloat("_Intensity"), 1.01f, 1e-5f);
    EXPECT_NEAR(newRight->GetFloat("_Intensity"), 1.01f, 1e-5f);
}

}  // namespace
