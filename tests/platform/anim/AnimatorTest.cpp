/*
 * Runs whole animators frame by frame and checks what reaches the bones, the object and its other
 * components. A test builds clips, ties them to a JSON controller by clip name, gets an Animator
 * from Figure, then sets parameters or calls Play and CrossFade before advancing time. Most clips
 * hold a constant or rise evenly, so the bone's x shows directly which state, time or weight was
 * used. Events arrive in EventRecorder::journal, a static list that outlives a single figure, and
 * warnings are counted through LogCapture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Locomotion.h"
#include "platform/engine/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace {
// A and B hold 0 and 1, so during a blend between them the bone's x is the blend weight. LoopOut
// needs both its exit time and Go, whereas Jumped can start from any state, including its own
// target Once. High asks for more than 2, so Level 2 is not enough. Transitions with duration 0
// switch without a blend.
const char* kTwoStates = R"({
  "name": "Test",
  "parameters": [{"name": "Go", "type": "bool"}, {"name": "Jump", "type": "trigger"},
                 {"name": "Level", "type": "int"}],
  "layers": [{
    "name": "Base", "defaultState": "A",
    "states": [{"name": "A", "clip": "Zero"}, {"name": "B", "clip": "One"},
               {"name": "Loop", "clip": "LoopRamp"}, {"name": "Once", "clip": "OnceRamp"}],
    "transitions": [
      {"name": "AToB", "from": "A", "to": "B", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "if"}]},
      {"name": "BToA", "from": "B", "to": "A", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "ifNot"}]},
      {"name": "LoopOut", "from": "Loop", "to": "A", "duration": 0, "exitTime": 0.6,
       "conditions": [{"parameter": "Go", "mode": "if"}]},
      {"name": "Jumped", "from": "any", "to": "Once", "duration": 0, "conditions": [{"parameter": "Jump", "mode": "if"}]},
      {"name": "High", "from": "A", "to": "Loop", "duration": 0, "conditions": [{"parameter": "Level", "mode": "greater", "threshold": 2}]}
    ]}]
})";

class AnimatorTest : public AnimTest {
protected:
    Animator* Make() {
        // The clip names must match those in kTwoStates, since the states find their clips by
        // name.
        auto controller = Controller({Hold("Zero", 0), Hold("One", 1), Ramp("LoopRamp", WrapMode::Loop),
                                      Ramp("OnceRamp", WrapMode::ClampForever)},
                                     kTwoStates);
        return Figure(controller);
    }
};

// Moves on whatever the animator hands over instead of letting it move the object.
class RootTaker : public Behaviour {
public:
    Vector3 moved;
    int calls = 0;
    void OnAnimatorMove() override {
        auto* a = GetComponent<Animator>();
        // The sum over the frames stands in for the movement that the object itself does not make.
        moved = moved + a->deltaPosition();
        ++calls;
    }
};
}  // namespace

TEST_F(AnimatorTest, CrossFadeWeightsAtStartMiddleAndEnd) {
    Animator* a = Make();
    // One frame with Go unset, so the blend starts from a settled state A.
    Frames(1, 0.125f);
    EXPECT_FLOAT_EQ(BoneX(a), 0.0f);
    a->SetBool("Go", true);
    // The transition takes the whole frame in which it starts: 0.125 of 0.5 s.
    const float expected[] = {0.25f, 0.5f, 0.75f};
    for (float weight : expected) {
        Frames(1, 0.125f);
        EXPECT_NEAR(BoneX(a), weight, 1e-5f);
        EXPECT_TRUE(a->IsInTransition(0));
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
        EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
        EXPECT_TRUE(a->GetAnimatorTransitionInfo(0).IsName("AToB"));
        EXPECT_NEAR(a->GetAnimatorTransitionInfo(0).normalizedTime, weight, 1e-5f);
    }
    // The fourth frame completes 0.5 of 0.5 s. B is now the current state, and the next state and
    // the transition read as empty.
    Frames(1, 0.125f);
    EXPECT_FLOAT_EQ(BoneX(a), 1.0f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).name.empty());
    EXPECT_FALSE(a->GetAnimatorTransitionInfo(0).IsName("AToB"));
}

TEST_F(AnimatorTest, CrossFadeByCodeHasNoNameAndReplacesTheBlend) {
    Animator* a = Make();
    Frames(1, 0.1f);
    // The duration is in seconds here: one frame of 0.1 out of 0.4 gives a weight of 0.25.
    a->CrossFadeInFixedTime("B", 0.4f);
    Frames(1, 0.1f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetAnimatorTransitionInfo(0).name.empty());
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
    EXPECT_NEAR(BoneX(a), 0.25f, 1e-5f);
    // CrossFade's duration is a fraction of the current state's length (1 s here).
    a->CrossFade("Once", 0.5f);
    // The fade to B was still running when the second one was asked for; the next state is now
    // Once, and 0.25 of 0.5 s puts the new fade at one half.
    Frames(1, 0.25f);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Once"));
    EXPECT_NEAR(a->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, ExitTimeOnALoopingStateFiresInTheLoopWhereTheConditionHolds) {
    Animator* a = Make();
    a->Play("Loop", 0, 0.0f);
    Frames(1, 0.25f);  // shows exactly 0
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    Frames(4, 0.25f);  // 1.0: passed 0.6 without the condition
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-5f);
    // On a looping state the exit time comes round once per loop, at 0.6, 1.6 and so on. Go is set
    // at 1.0, after the first of these, so the transition has to wait for 1.6 instead of starting
    // at once.
    a->SetBool("Go", true);
    Frames(2, 0.25f);  // 1.5: not yet at 1.6
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    Frames(1, 0.25f);  // passes 1.6 at 0.4 of the frame; the rest (0.15 s) belongs to A
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    // LoopOut has no duration, so A takes over the rest of the frame: 1.75 - 1.6 = 0.15 s, which
    // is also 0.15 of a clip one second long.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.15f, 1e-4f);
}

TEST_F(AnimatorTest, TriggersAndIntegersStartTransitionsAndTriggersAreUsedUp) {
    Animator* a = Make();
    Frames(1, 0.1f);
    // The threshold is 2 and the comparison is strict, so 2 leaves the state alone and 3 starts
    // the transition.
    a->SetInteger("Level", 2);
    Frames(1, 0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    a->SetInteger("Level", 3);
    Frames(1, 0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    a->SetTrigger("Jump");
    Frames(1, 0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Once"));
    // Starting the transition resets the trigger. If it stayed set, Jumped would match again in
    // each later frame, because it may also leave Once.
    EXPECT_FALSE(a->GetBool("Jump"));
    Frames(3, 0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Once"));  // not again and again
}

// normalizedTime counts whole loops too, while boneX is the value the clip shows at that time, so
// the two can differ.
struct PlayCase {
    const char* state;
    float normalizedTime;
    float boneX;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.state << " at " << c.normalizedTime; }

// AnimatorTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class AnimatorPlayTest : public AnimatorTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AnimatorPlayTest, ShowsTheStateAtTheTimeAsked) {
    const PlayCase& c = GetParam();
    Animator* a = Make();
    Frames(1, 0.1f);
    a->Play(c.state, 0, c.normalizedTime);
    Frames(1, 0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(c.state));
    // The first frame after Play shows exactly the requested time and does not add its own 0.1 s.
    // The frame after that moves on by 0.1, as the clips last one second.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedTime, 1e-6f);
    EXPECT_NEAR(BoneX(a), c.boneX, 1e-5f);
    Frames(1, 0.1f);  // and goes on from there
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedTime + 0.1f, 1e-5f);
}

// At 1.0 the looping ramp has wrapped and shows 0, while the clamped one stays at its end value 1.
// At 1.5 the loop shows 0.5 and the clamped ramp still 1.
INSTANTIATE_TEST_SUITE_P(NormalisedTimes, AnimatorPlayTest,
                         ::testing::Values(PlayCase{"Loop", 0.0f, 0.0f}, PlayCase{"Loop", 1.0f, 0.0f},
                                           PlayCase{"Loop", 1.5f, 0.5f}, PlayCase{"Once", 0.0f, 0.0f},
                                           PlayCase{"Once", 1.0f, 1.0f}, PlayCase{"Once", 1.5f, 1.0f}));

TEST_F(AnimatorTest, EventsSkippedByALongFrameFireOnceEachInOrder) {
    auto clip = Ramp("Steps", WrapMode::Loop);
    // Events are added out of time order on purpose of the check below: firing must follow their
    // times, not the order of insertion.
    clip->AddEvent(0.3f, "Third");
    clip->AddEvent(0.1f, "First");
    clip->AddEvent(0.2f, "Second");
    clip->AddEvent(0.9f, "Last");
    auto other = Hold("Other", 0);
    other->AddEvent(0.15f, "OtherLayer");
    // The upper layer has weight 0 and adds nothing to the pose, yet its event is still expected.
    auto controller = Controller({clip, other}, R"({"name": "Test", "layers": [
        {"name": "Base", "states": [{"name": "Walk", "clip": "Steps"}]},
        {"name": "Upper", "weight": 0, "states": [{"name": "Hold", "clip": "Other"}]}]})");
    Animator* a = Figure(controller);
    a->sceneObject().AddComponent<EventRecorder>();
    // This frame covers 0 to 0.33 and so passes 0.1, 0.15, 0.2 and 0.3; the event of the second
    // layer is sorted in between those of the first.
    Engine::Frame(1.0f / 3.0f);
    EXPECT_EQ(EventRecorder::journal, (std::vector<std::string>{"First", "OtherLayer", "Second", "Third"}));
    EventRecorder::journal.clear();
    Engine::Frame(1.0f / 3.0f);  // 0.67
    EXPECT_TRUE(EventRecorder::journal.empty());
    Engine::Frame(1.0f / 3.0f);  // 1.0 and the second loop
    Engine::Frame(0.18f);        // 1.18
    // From 0.67 to 1.18 playback passes 0.9, then 0.1 and 0.15 of the second loop. Second would be
    // due at 1.2 and is not reached.
    EXPECT_EQ(EventRecorder::journal, (std::vector<std::string>{"Last", "First", "OtherLayer"}));
}

TEST_F(AnimatorTest, AnUnknownEventNameWarnsOnceAndNothingBreaks) {
    auto clip = Hold("Beat", 0);
    clip->AddEvent(0.5f, "NobodyKnowsMe");
    Animator* a =
        Figure(Controller({clip}, R"({"name": "Test", "layers": [{"states": [{"name": "S", "clip": "Beat"}]}]})"));
    // The recorder knows a different name, so the clip's event counts as unknown.
    a->sceneObject().AddComponent<EventRecorder>()->known = {"SomethingElse"};
    LogCapture log;
    Frames(40, 0.1f);  // four loops
    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.text.find("NobodyKnowsMe") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    // The recorder is still offered the event at 0.5 s in each of the four loops; it is the
    // warning that is not repeated.
    EXPECT_EQ(EventRecorder::journal.size(), 4u);
}

TEST_F(AnimatorTest, FrameOrderIsUpdateThenAnimationThenLateUpdate) {
    struct Order : Behaviour {
        void Update() override { EventRecorder::journal.push_back("Update"); }
        void LateUpdate() override { EventRecorder::journal.push_back("LateUpdate"); }
        bool OnAnimationEvent(std::string_view name) override {
            EventRecorder::journal.emplace_back(name);
            return true;
        }
    };
    auto clip = Hold("Beat", 0);
    // An event at time 0 is due in the very first frame, so a frame of zero length is enough to
    // see the order.
    clip->AddEvent(0.0f, "Animated");
    Animator* a =
        Figure(Controller({clip}, R"({"name": "Test", "layers": [{"states": [{"name": "S", "clip": "Beat"}]}]})"));
    a->sceneObject().AddComponent<Order>();
    Engine::Frame(0.0f);  // Start: no Update yet for a component made now? it starts this frame
    EXPECT_EQ(EventRecorder::journal, (std::vector<std::string>{"Update", "Animated", "LateUpdate"}));
}

TEST_F(AnimatorTest, RootMotionIsAppliedOrHandedOver) {
    auto walk = std::make_shared<AnimationClip>();
    walk->name = "Walk";
    walk->wrapMode = WrapMode::Loop;
    walk->SetCurve("", "localPosition.z", AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}}));
    auto controller =
        Controller({walk}, R"({"name": "Test", "layers": [{"states": [{"name": "Walk", "clip": "Walk"}]}]})");
    // Turned by 90 degrees, the clip's movement along z becomes world x, and 1.5 s at one unit per
    // second gives 1.5. The second case shows that a component with OnAnimatorMove takes over even
    // when applyRootMotion is set; in the third, nobody moves the object.
    struct Case {
        bool taker;
        bool apply;
        Vector3 objectAt;
    } cases[] = {{false, true, {1.5f, 0, 0}}, {true, true, {0, 0, 0}}, {false, false, {0, 0, 0}}};
    for (const Case& c : cases) {
        Animator* a = Figure(controller);
        a->applyRootMotion = c.apply;
        a->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // facing +X
        RootTaker* taker = c.taker ? a->sceneObject().AddComponent<RootTaker>() : nullptr;
        // The frames cross the end of the loop, where the curve drops from 1 to 0. That drop must
        // not count as a step back, or the total would end at 0.5.
        Frames(15, 0.1f);  // one and a half loops
        const Vector3 at = a->transform().position();
        EXPECT_NEAR(at.x, c.objectAt.x, 1e-4f) << c.taker << c.apply;
        EXPECT_NEAR(at.z, c.objectAt.z, 1e-4f);
        // The step is reported in world space in all three cases, whether or not it was applied.
        EXPECT_NEAR(a->deltaPosition().x, 0.1f, 1e-4f);
        EXPECT_TRUE(Quaternion::Equals(a->rootRotation(), a->transform().rotation(), 1e-4f));
        if (taker) {
            EXPECT_EQ(taker->calls, 15);
            EXPECT_NEAR(taker->moved.x, 1.5f, 1e-4f);
        }
        // Each case builds its own figure, so this one has to go before the next is made.
        SceneObject::DestroyImmediate(&a->sceneObject());
    }
}

TEST_F(AnimatorTest, CullingOnSkipsAnUnseenAnimatorAndOffDoesNot) {
    auto clip = Ramp("Ramp", WrapMode::ClampForever);
    clip->AddEvent(0.1f, "Tick");
    auto controller =
        Controller({clip}, R"({"name": "Test", "layers": [{"states": [{"name": "S", "clip": "Ramp"}]}]})");
    for (AnimatorCullingMode mode : {AnimatorCullingMode::AlwaysAnimate, AnimatorCullingMode::CullCompletely}) {
        // The journal is static and would otherwise carry the event of the first mode into the
        // second.
        EventRecorder::journal.clear();
        Animator* a = Figure(controller);
        a->cullingMode = mode;
        a->sceneObject().AddComponent<EventRecorder>();
        // The mesh hangs below the animator and gives the figure something that could be seen.
        SceneObject* body = SceneObject::Create("Body", &a->transform());
        body->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox();
        body->AddComponent<MeshRenderer>();
        Frames(5, 0.1f);  // no camera: never seen
        const bool culled = mode == AnimatorCullingMode::CullCompletely;
        EXPECT_EQ(a->wasCulled(), culled);
        // Five frames of 0.1 s bring the ramp to 0.5. A culled animator leaves the bone at 0 and
        // does not fire the event at 0.1 s either.
        EXPECT_NEAR(BoneX(a), culled ? 0.0f : 0.5f, 1e-5f);
        EXPECT_EQ(EventRecorder::journal.size(), culled ? 0u : 1u);
        SceneObject::DestroyImmediate(&a->sceneObject());
    }
}

TEST_F(AnimatorTest, LayersBlendByWeightAndBlendTreesByParameter) {
    auto controller = Controller({Hold("Zero", 0), Hold("One", 1), Hold("Four", 4)}, R"({"name": "Test",
      "parameters": [{"name": "Speed", "type": "float"}],
      "layers": [
        {"name": "Base", "states": [{"name": "Move", "blend": {"parameter": "Speed",
            "children": [{"clip": "Zero", "threshold": 0}, {"clip": "One", "threshold": 2}]}}]},
        {"name": "Top", "weight": 0, "states": [{"name": "Up", "clip": "Four"}]}]})");
    Animator* a = Figure(controller);
    // Speed 1 lies halfway between the thresholds 0 and 2 and mixes 0 and 1 to 0.5; speed 5 stays
    // at the last child. The upper layer then replaces by weight: 1 + (4 - 1) * 0.5 = 2.5, and at
    // weight 1 just its own 4 is left.
    struct Case {
        float speed, layerWeight, x;
    } cases[] = {{0, 0, 0}, {1, 0, 0.5f}, {2, 0, 1}, {5, 0, 1}, {2, 0.5f, 2.5f}, {0, 1, 4}};
    for (const Case& c : cases) {
        a->SetFloat("Speed", c.speed);
        a->SetLayerWeight(1, c.layerWeight);
        Frames(1, 0.1f);
        EXPECT_NEAR(BoneX(a), c.x, 1e-5f) << c.speed << " " << c.layerWeight;
    }
}

TEST_F(AnimatorTest, LocomotionEasesSpeedIntoTheWalkBlend) {
    auto walk = Hold("WalkX", 1);
    // The walk clip carries root movement of 2 units per second, equal to its blend threshold, so
    // speed and movement agree at full blend.
    walk->SetCurve("", "localPosition.z", AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 2.0f}}));
    auto controller = Controller({Hold("IdleX", 0), walk}, R"({"name": "Test",
      "parameters": [{"name": "Speed", "type": "float"}, {"name": "Direction", "type": "float"}],
      "layers": [{"states": [{"name": "Locomotion", "blend": {"parameter": "Speed",
            "children": [{"clip": "IdleX", "threshold": 0}, {"clip": "WalkX", "threshold": 2}]}}]}]})");
    Animator* a = Figure(controller);
    Locomotion loco(a);
    // Do comes before the frame so that the new parameter values feed that frame's blend. The
    // eased values approach their targets gradually, which is why the test runs for two seconds
    // and then compares with a tolerance.
    for (int i = 0; i < 120; ++i) {
        loco.Do(2.0f, 30.0f);
        Engine::Frame(1.0f / 60.0f);
    }
    // Speed must be close to 2 for the movement check below: one frame's step times 60 gives the
    // movement per second.
    EXPECT_NEAR(a->GetFloat("Speed"), 2.0f, 1e-2f);
    EXPECT_NEAR(a->GetFloat("Direction"), 30.0f, 0.5f);
    // At full speed the walk moves the body 2 m/s.
    EXPECT_NEAR(a->deltaPosition().z * 60.0f, 2.0f, 0.05f);
}

TEST_F(AnimatorTest, HandGoalsBendTheArmSoTheHandReachesTheGoal) {
    struct Reacher : Behaviour {
        Vector3 goal;
        float weight = 1;
        void OnAnimatorIK(int) override {
            auto* a = GetComponent<Animator>();
            a->SetIKPosition(AvatarIKGoal::RightHand, goal);
            a->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
            a->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::Euler(0, 0, 90));
            a->SetIKRotationWeight(AvatarIKGoal::RightHand, weight);
        }
    };
    // The layer asks for the IK pass, in which Reacher sets the goals and weights anew.
    auto controller = Controller({Hold("Zero", 0)}, R"({"name": "Test",
      "layers": [{"ikPass": true, "states": [{"name": "S", "clip": "Zero"}]}]})");
    Animator* a = Figure(controller);
    // No call hands these three objects to the animator; their names and their place in the
    // hierarchy are what identifies the arm.
    SceneObject* upper = SceneObject::Create("RightArm", &a->transform());
    upper->transform().SetLocalPosition({0.2f, 1.4f, 0});
    SceneObject* fore = SceneObject::Create("RightForeArm", &upper->transform());
    // The small z offset keeps the arm from being perfectly straight at rest. It also makes the
    // upper bone sqrt(0.3 * 0.3 + 0.01 * 0.01) = 0.30017 long, the length checked at the end.
    fore->transform().SetLocalPosition({0.3f, 0, 0.01f});
    SceneObject* hand = SceneObject::Create("RightHand", &fore->transform());
    hand->transform().SetLocalPosition({0.3f, 0, 0});
    auto* reacher = a->sceneObject().AddComponent<Reacher>();
    // The shoulder sits at (0.2, 1.4, 0) and the arm is about 0.6 long. The first goal is
    // sqrt(0.04 + 0.04 + 0.09) = 0.41 away and can be met; the second is 2 away, so the hand stops
    // 0.6 along z.
    struct Case {
        Vector3 goal;
        float weight;
        Vector3 handAt;
    } cases[] = {
        {{0.4f, 1.2f, 0.3f}, 1, {0.4f, 1.2f, 0.3f}},  // within reach
        {{0.2f, 1.4f, 2.0f}, 1, {0.2f, 1.4f, 0.6f}},  // beyond: the arm points at it, stretched
    };
    for (const Case& c : cases) {
        reacher->goal = c.goal;
        reacher->weight = c.weight;
        a->Rebind();
        Frames(1, 0.1f);
        const Vector3 at = hand->transform().position();
        EXPECT_NEAR(at.x, c.handAt.x, 2e-3f);
        EXPECT_NEAR(at.y, c.handAt.y, 2e-3f);
        EXPECT_NEAR(at.z, c.handAt.z, 2e-3f);
        // The goal rotation is meant in world space, so the hand must show it whatever the two
        // bones above it had to do.
        EXPECT_NEAR(Quaternion::Angle(hand->transform().rotation(), Quaternion::Euler(0, 0, 90)), 0.0f, 0.1f);
        // The bones keep their lengths.
        EXPECT_NEAR((fore->transform().position() - upper->transform().position()).magnitude(), 0.30017f, 1e-3f);
    }
}

TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
    Animator* a = Make();
    LogCapture log;
    // Three bad calls give three lines. The frames that follow add none, and the animator remains
    // in its default state A.
    a->SetBool("NoSuchBool", true);
    a->SetFloat("Go", 1.0f);  // a bool, not a float
    a->Play("NoSuchState");
    Frames(2, 0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_EQ(log.Lines().size(), 3u);
}
