/*
 * Feeds made-up touches, keys, buttons and axes into the engine and checks what game code sees
 * frame by frame. InputFeed takes events with an optional delay in frames, Engine::Frame applies
 * those that are due, and Input shows the resulting state. Successive changes to one finger or
 * button are spread over frames, so none is lost between two samples. Input state is shared by the
 * whole process, so the engine is reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    // Reset on both sides, so a test neither inherits touches or queued events nor leaves its own
    // behind.
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
    // Searches by finger id, since the index in the list need not match it. Null means the finger
    // is not listed. The tests call this again after advancing a frame rather than holding on to
    // the pointer.
    static const Touch* Finger(int id) {
        for (const Touch& t : Input::touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }
};

// Notes what it sees of finger 0 in its own Update, to show input is sampled before Update.
class TouchWatcher : public Behaviour {
public:
    std::vector<TouchPhase> phases;
    void Update() override {
        // The 0 is an index into the current touches, not a finger id: the test below uses finger
        // 3. The count is checked first because an index out of range logs an error.
        if (Input::touchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
    }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameEach) {
    auto* watcher = SceneObject::Create("watcher")->AddComponent<TouchWatcher>();
    // A delay of n frames lands in frame n + 1: the touch begins in frame 1, moves in frame 3 and
    // ends in frame 4.
    InputFeed::TouchBegin(3, {10, 20});
    InputFeed::TouchMove(3, {15, 18}, 2);  // rests in the frame between
    InputFeed::TouchEnd(3, 3);
    Frames(1);
    ASSERT_NE(Finger(3), nullptr);
    EXPECT_EQ(Finger(3)->phase, TouchPhase::Began);
    EXPECT_EQ(Finger(3)->position, Vector2(10, 20));
    Frames(1);
    EXPECT_EQ(Finger(3)->phase, TouchPhase::Stationary);
    Frames(1);
    EXPECT_EQ(Finger(3)->phase, TouchPhase::Moved);
    // From (10, 20) to (15, 18), measured from the position of the previous frame.
    EXPECT_EQ(Finger(3)->deltaPosition, Vector2(5, -2));
    Frames(1);
    EXPECT_EQ(Finger(3)->phase, TouchPhase::Ended);
    // A finger that lifts is still listed for one frame, without movement, and is gone in the
    // next.
    EXPECT_EQ(Finger(3)->deltaPosition, Vector2::zero);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(watcher->phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                                        TouchPhase::Ended}));
}

TEST_F(InputTest, EventsForOneFingerInOneFrameWaitTheirTurn) {
    // Queued for the same frame: each change still gets a frame of its own.
    InputFeed::TouchBegin(0, {1, 1});
    InputFeed::TouchMove(0, {4, 5});
    InputFeed::TouchMove(0, {6, 5});
    InputFeed::TouchCancel(0);
    InputFeed::TouchBegin(1, {50, 50});  // another finger is not held up
    std::vector<TouchPhase> seen;
    for (int frame = 1; frame <= 6; ++frame) {
        Frames(1);
        // Finger 0 uses up frames 1 to 4 and is gone in 5 and 6, where nothing is added.
        if (const Touch* t = Finger(0)) seen.push_back(t->phase);
        EXPECT_NE(Finger(1), nullptr) << "frame " << frame;
    }
    EXPECT_EQ(seen,
              (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Canceled}));
    ASSERT_NE(Finger(1), nullptr);
    EXPECT_EQ(Finger(1)->phase, TouchPhase::Stationary);
}

TEST_F(InputTest, SwipeMovesInEqualStepsAndLifts) {
    int frames = InputFeed::Swipe(2, {0, 0}, {30, 60}, 3);
    // One frame for the touch, three for the moves of (10, 20) each and one for the lift, which
    // repeats the last position.
    EXPECT_EQ(frames, 5);
    std::vector<Vector2> positions;
    for (int i = 0; i < frames; ++i) {
        Frames(1);
        ASSERT_NE(Finger(2), nullptr) << "frame " << i;
        positions.push_back(Finger(2)->position);
    }
    EXPECT_EQ(Finger(2)->phase, TouchPhase::Ended);
    EXPECT_EQ(positions, (std::vector<Vector2>{{0, 0}, {10, 20}, {20, 40}, {30, 60}, {30, 60}}));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, DelayedEventsApplyInTheirFrame) {
    // A delay of 4 leaves four frames without the touch; it shows in the fifth.
    InputFeed::TouchBegin(0, {5, 5}, 4);
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        EXPECT_EQ(Input::touchCount(), 0) << "frame " << frame;
    }
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, FingerMistakesAreReportedAndIgnored) {
    LogCapture cap;
    InputFeed::TouchEnd(7);
    InputFeed::TouchBegin(1, {0, 0});
    // Comes a frame later, when finger 1 is already down. It is dropped whole, so the position
    // stays (0, 0) and there is still one touch.
    InputFeed::TouchBegin(1, {9, 9}, 1);
    Frames(2);
    EXPECT_TRUE(cap.Contains("Input: finger 7 is not down"));
    EXPECT_TRUE(cap.Contains("Input: finger 1 is already down"));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 0));
    // An index out of range gives a blank touch with id 0 besides the error; the one real touch
    // has id 1.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(cap.ContainsError("Input: touch index 5 out of range"));
}

TEST_F(InputTest, KeyAndButtonFlagsLastOneFrame) {
    struct Case {
        std::string what;
        // The argument is the delay in frames handed on to InputFeed.
        std::function<void(int)> down, up;
        std::function<bool()> held, wentDown, wentUp;
    };
    std::vector<Case> cases;
    // The lambdas outlive the loop that makes them, so they capture the key, and below the name,
    // by value.
    for (KeyCode key : {KeyCode::Escape, KeyCode::A, KeyCode::Z})
        cases.push_back({"key " + std::to_string(static_cast<int>(key)), [key](int d) { InputFeed::KeyDown(key, d); },
                         [key](int d) { InputFeed::KeyUp(key, d); }, [key] { return Input::GetKey(key); },
                         [key] { return Input::GetKeyDown(key); }, [key] { return Input::GetKeyUp(key); }});
    for (std::string name : {"Horn", "DirLeft"})
        cases.push_back({"button " + name, [name](int d) { InputFeed::ButtonDown(name, d); },
                         [name](int d) { InputFeed::ButtonUp(name, d); }, [name] { return Input::GetButton(name); },
                         [name] { return Input::GetButtonDown(name); }, [name] { return Input::GetButtonUp(name); }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, so frame 1 is again the first frame that sees an
        // event.
        Engine::Reset();
        c.down(0);
        c.up(2);
        // frame 1: down; frame 2: held; frame 3: up; frame 4: nothing.
        const bool expectHeld[] = {true, true, false, false};
        const bool expectDown[] = {true, false, false, false};
        const bool expectUp[] = {false, false, true, false};
        for (int f = 0; f < 4; ++f) {
            Frames(1);
            EXPECT_EQ(c.held(), expectHeld[f]) << "frame " << f + 1;
            EXPECT_EQ(c.wentDown(), expectDown[f]) << "frame " << f + 1;
            EXPECT_EQ(c.wentUp(), expectUp[f]) << "frame " << f + 1;
        }
    }
}

TEST_F(InputTest, KeyPressIsSeenDownThenUp) {
    // Queues the press and the release in one call; the release shows one frame after the press.
    InputFeed::KeyPress(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKey());
    // Down and up queued for one frame still show as two frames.
    InputFeed::ButtonDown("Horn");
    InputFeed::ButtonUp("Horn");
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Horn"));
    EXPECT_FALSE(Input::GetButtonUp("Horn"));
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Horn"));
}

TEST_F(InputTest, AxesGiveRawAndSmoothedValues) {
    // An axis that was never set reads as 0.
    EXPECT_EQ(Input::GetAxis("Nothing"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Nothing"), 0.0f);
    InputFeed::SetAxis("SteeringAxis", 1.0f);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("SteeringAxis"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("SteeringAxis"), 3.0f / 60.0f, 1e-5f);  // default sensitivity 3 per second
    // 30 frames at 0.05 each would make 1.5; the value stops at the target of 1 instead of running
    // past it.
    Frames(29);
    EXPECT_NEAR(Input::GetAxis("SteeringAxis"), 1.0f, 1e-5f);
    // A reversal snaps through zero, then climbs at the sensitivity.
    InputFeed::SetAxis("SteeringAxis", -0.5f);
    Frames(1);
    // Without the snap, one frame would only bring the value from 1 down to 0.95.
    EXPECT_NEAR(Input::GetAxis("SteeringAxis"), -0.05f, 1e-5f);
    // Back to zero at the gravity.
    InputFeed::SetAxis("SteeringAxis", 0.0f);
    Frames(1);
    EXPECT_NEAR(Input::GetAxis("SteeringAxis"), 0.0f, 1e-5f);
    // Raw values are clamped to -1..1.
    InputFeed::SetAxis("ThrottleAxis", 7.0f);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("ThrottleAxis"), 1.0f);
}

TEST_F(InputTest, AxisSettingsShapeTheSmoothingAndSurviveReset) {
    // Used as sensitivity 1, gravity 1, dead zone 0.2 and no snap. The settings outlast the reset
    // below, unlike axis values, so the name stays configured for the rest of the process.
    Input::ConfigureAxis("Slow", AxisSettings{1.0f, 1.0f, 0.2f, false});
    Engine::Reset();
    InputFeed::SetAxis("Slow", 0.15f);  // inside the dead zone
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Slow"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Slow"), 0.0f);
    InputFeed::SetAxis("Slow", 1.0f);
    Frames(30);
    // 30 frames at 1/60 each: half way to the target.
    EXPECT_NEAR(Input::GetAxis("Slow"), 0.5f, 1e-4f);
    InputFeed::SetAxis("Slow", -1.0f);  // no snap: goes down through zero at the sensitivity
    Frames(15);
    // 15 frames down at 1/60 each: 0.5 - 0.25 = 0.25, still positive although the target is -1.
    EXPECT_NEAR(Input::GetAxis("Slow"), 0.25f, 1e-4f);
}

TEST_F(InputTest, SmoothingRunsWhileTheGameIsPaused) {
    Time::timeScale = 0;
    InputFeed::SetAxis("SteeringAxis", 1.0f);
    Frames(10);
    // 10 frames at 3/60 each, so the smoothing takes real frame time and not the scaled time,
    // which is 0 here.
    EXPECT_NEAR(Input::GetAxis("SteeringAxis"), 0.5f, 1e-4f);
}

TEST_F(InputTest, AccelerationAndGamepads) {
    // The resting value before anything is fed; a reset brings it back, as the next test shows.
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    InputFeed::SetAcceleration({0.3f, -0.9f, 0});
    InputFeed::SetJoystickNames({"Pad One", ""});
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));  // not before input is sampled
    Frames(1);
    EXPECT_EQ(Input::acceleration(), Vector3(0.3f, -0.9f, 0));
    // An empty name is kept as an entry, so the positions of the others do not shift.
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad One", ""}));
}

TEST_F(InputTest, ResetDropsStateAndPendingEvents) {
    InputFeed::TouchBegin(0, {1, 1});
    InputFeed::KeyDown(KeyCode::Q);
    InputFeed::SetAxis("A", 1);
    InputFeed::SetAcceleration({1, 0, 0});
    Frames(1);
    InputFeed::TouchEnd(0, 3);
    // What was fed before the frame has been applied; just the delayed lift is still waiting.
    EXPECT_EQ(InputFeed::PendingCount(), 1u);
    Engine::Reset();
    EXPECT_EQ(InputFeed::PendingCount(), 0u);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    EXPECT_EQ(Input::GetAxisRaw("A"), 0.0f);
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
    InputFeed::KeyDown(KeyCode::Q);
    // Dropped before a frame could sample it, so the key is never seen down.
    InputFeed::Clear();
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
}

}  // namespace
