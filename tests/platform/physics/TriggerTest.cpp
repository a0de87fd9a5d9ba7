/*
 * Puts colliders and triggers into small scenes, runs physics steps and compares the Enter, Stay
 * and Exit lines left by ContactJournal components with the expected ones. Scripted cases run as
 * beats: apply the acts, step once, take the journal. The other tests build their own scenes for
 * bodies with several colliders, static pairs, bodies that stood still, filters, world shifts and
 * callbacks that change the scene. Taking the journal also empties it, so a check sees just what
 * was written since the previous take.
 */
#include <algorithm>

#include "PhysicsTestSupport.h"

namespace {

// Takes a copy, so the caller's list keeps its order. Sorting makes a comparison blind to which
// side was told first, but duplicates stay: a line expected twice must be written twice.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// One step of a trigger script: what is done before the physics step, and the journal that
// step must leave.
enum class Do { MoveCar, DeactivateCar, ActivateCar, DeactivateGate, ActivateGate };
// The position is read for MoveCar alone, so the other acts can be written with just their kind
// and leave it at zero.
struct Act {
    Do what;
    Vector3 where = Vector3::zero;
};
// All acts of a beat run in order before its single step. An empty expected list is a real check:
// that step must report nothing.
struct Beat {
    std::vector<Act> acts;
    std::vector<std::string> expected;
};
// The name also becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores, as GoogleTest demands.
struct Script {
    const char* name;
    std::vector<Beat> beats;
};
// ctest lists cases by name rather than by their bytes.
void PrintTo(const Script& c, std::ostream* os) { *os << c.name; }

// A line reads listener, event, other side. Both directions appear because the car and the gate
// each carry a journal.
const std::vector<std::string> kEnter = {"Car:Enter:Gate", "Gate:Enter:Car"};
const std::vector<std::string> kStay = {"Car:Stay:Gate", "Gate:Stay:Car"};
const std::vector<std::string> kExit = {"Car:Exit:Gate", "Gate:Exit:Car"};
// The gate covers x from -1 to 1. A car of width 1 placed at 0.5 covers 0 to 1 and overlaps it;
// placed at 10 it covers 9.5 to 10.5 and is clear.
const Act kIn{Do::MoveCar, Vector3(0.5f, 0, 0)};
const Act kOut{Do::MoveCar, Vector3(10, 0, 0)};

// Two rules run through the table. Overlap is judged at the positions a step finds, so a jump from
// -10 to 10 crosses the gate unnoticed. Deactivating either side forgets the overlap without an
// Exit, so coming back inside gives Enter and not Stay, even when both happen before the same
// step.
const Script kScripts[] = {
    {"EnterStayExit", {{{}, {}}, {{kIn}, kEnter}, {{}, kStay}, {{}, kStay}, {{kOut}, kExit}, {{}, {}}}},
    {"PassingThroughInOneStepMeetsNothing", {{{{Do::MoveCar, Vector3(-10, 0, 0)}}, {}}, {{kOut}, {}}, {{}, {}}}},
    {"DeactivatingTheCarInsideReportsNoExitAndReactivatingEnters",
     {{{kIn}, kEnter}, {{{Do::DeactivateCar}}, {}}, {{}, {}}, {{{Do::ActivateCar}}, kEnter}, {{}, kStay}}},
    {"DeactivatingTheGateInsideReportsNoExitAndReactivatingEnters",
     {{{kIn}, kEnter}, {{{Do::DeactivateGate}}, {}}, {{{Do::ActivateGate}}, kEnter}, {{kOut}, kExit}}},
    {"ReactivatedAwayFromTheGateEntersNothing",
     {{{kIn}, kEnter}, {{{Do::DeactivateCar}}, {}}, {{kOut}, {}}, {{{Do::ActivateCar}}, {}}, {{kIn}, kEnter}}},
    {"DeactivatedAndReactivatedBetweenStepsEntersAgain",
     {{{kIn}, kEnter}, {{{Do::DeactivateCar}, {Do::ActivateCar}}, kEnter}, {{}, kStay}}},
    {"LeavingWhileDeactivatedReportsNothing",
     {{{kIn}, kEnter}, {{{Do::DeactivateCar}, kOut, {Do::ActivateCar}}, {}}, {{}, {}}}},
};

}  // namespace

class TriggerScriptTest : public PhysicsTest, public ::testing::WithParamInterface<Script> {};

// The car starts at x -10, clear of the gate, so a script may open with an empty beat. Its body is
// kinematic, which keeps it where the acts put it instead of letting gravity pull it away.
TEST_P(TriggerScriptTest, FollowsTheScript) {
    SceneObject* gate = Trigger("Gate", Vector3::zero, Vector3(2, 2, 2));
    gate->AddComponent<ContactJournal>();
    SceneObject* car = Box("Car", Vector3(-10, 0, 0), Vector3::one);
    Body(car, 1, true);
    car->AddComponent<ContactJournal>();
    int beat = 0;
    for (const Beat& b : GetParam().beats) {
        for (const Act& act : b.acts) {
            switch (act.what) {
                case Do::MoveCar:
                    car->transform().SetPosition(act.where);
                    break;
                case Do::DeactivateCar:
                    car->SetActive(false);
                    break;
                case Do::ActivateCar:
                    car->SetActive(true);
                    break;
                case Do::DeactivateGate:
                    gate->SetActive(false);
                    break;
                case Do::ActivateGate:
                    gate->SetActive(true);
                    break;
            }
        }
        // The step comes after the whole beat's acts, so it sees their combined result and not the
        // states in between.
        Step();
        EXPECT_EQ(Sorted(TakeJournal()), Sorted(b.expected)) << "beat " << beat;
        ++beat;
    }
}

// Without this name generator the cases would be listed by index.
INSTANTIATE_TEST_SUITE_P(Scripts, TriggerScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// The body's object has no collider of its own, yet it is told about the contacts of both child
// colliders. That is why the car's line is expected twice, while the gate hears the names of the
// children.
TEST_F(PhysicsTest, TwoCollidersOfOneBodyEachEnterAndTheBodyHearsBoth) {
    SceneObject* gate = Trigger("Gate", Vector3::zero, Vector3(2, 2, 2));
    gate->AddComponent<ContactJournal>();
    SceneObject* car = SceneObject::Create("Car");
    car->transform().SetPosition(Vector3(-10, 0, 0));
    Body(car, 1, true);
    car->AddComponent<ContactJournal>();
    // The positions are in world space even though a parent is given: with the car at -10, the
    // front sits 0.5 ahead of it and the rear 0.5 behind.
    Box("Front", Vector3(-9.5f, 0, 0), Vector3::one, &car->transform())->AddComponent<ContactJournal>();
    Box("Rear", Vector3(-10.5f, 0, 0), Vector3::one, &car->transform())->AddComponent<ContactJournal>();
    Step();
    EXPECT_TRUE(TakeJournal().empty());

    car->transform().SetPosition(Vector3(0, 0, 0));  // both inside
    Step();
    EXPECT_EQ(Sorted(TakeJournal()), Sorted({"Gate:Enter:Front", "Front:Enter:Gate", "Car:Enter:Gate",
                                             "Gate:Enter:Rear", "Rear:Enter:Gate", "Car:Enter:Gate"}));

    // At -1.6 the front box covers -1.6 to -0.6 and still reaches past the gate's edge at -1. The
    // rear covers -2.6 to -1.6 and is out, so a single step yields Stay for one collider and Exit
    // for the other.
    car->transform().SetPosition(Vector3(-1.6f, 0, 0));  // the front stays in, the rear is out
    Step();
    EXPECT_EQ(Sorted(TakeJournal()), Sorted({"Gate:Stay:Front", "Front:Stay:Gate", "Car:Stay:Gate", "Gate:Exit:Rear",
                                             "Rear:Exit:Gate", "Car:Exit:Gate"}));
    // A collider without a body answers null, while a child's collider answers with the body on
    // its parent.
    EXPECT_EQ(gate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(car->Find("Front")->GetComponent<Collider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
}

// The wall covers z 4.5 to 5.5. The sensor starts at 0 to 2 and touches it only after the move.
// The sensor has no journal, so the body's object is the one that records the wall.
TEST_F(PhysicsTest, ATriggerOnABodyMeetsStaticColliders) {
    SceneObject* wall = Box("Wall", Vector3(0, 0, 5), Vector3(4, 2, 1));
    wall->AddComponent<ContactJournal>();
    SceneObject* car = SceneObject::Create("Car");
    Body(car, 1, true);
    car->AddComponent<ContactJournal>();
    SceneObject* sensor = Box("Sensor", Vector3(0, 0, 1), Vector3(1, 1, 2), &car->transform());
    sensor->GetComponent<BoxCollider>()->SetTrigger(true);
    Step();
    EXPECT_TRUE(TakeJournal().empty());
    car->transform().SetPosition(Vector3(0, 0, 3));  // the sensor reaches from z 3 to 5
    Step();
    EXPECT_EQ(Sorted(TakeJournal()), Sorted({"Wall:Enter:Sensor", "Car:Enter:Wall"}));
    EXPECT_EQ(sensor->GetComponent<Collider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
}

// The three shapes overlap from the start, but none has a body, and a pair without a body on
// either side is not reported. Three steps give a late Enter or a Stay the chance to show up.
TEST_F(PhysicsTest, StaticTriggersAndStaticCollidersNeverMeet) {
    Trigger("Gate", Vector3::zero, Vector3(2, 2, 2))->AddComponent<ContactJournal>();
    Box("Post", Vector3::zero, Vector3::one)->AddComponent<ContactJournal>();
    Trigger("Other", Vector3(0.5f, 0, 0), Vector3(2, 2, 2))->AddComponent<ContactJournal>();
    Step(3);
    EXPECT_TRUE(TakeJournal().empty());
}

// A static collider made next to a body that has not moved for a while: the body may have
// settled in the broadphase beside the static world, and still has to be met at the next step.
struct StillBody {
    const char* name;
    bool kinematic;
    bool asleep;
    std::vector<std::string> expected;
};
void PrintTo(const StillBody& c, std::ostream* os) { *os << c.name; }

class NewStaticColliderTest : public PhysicsTest, public ::testing::WithParamInterface<StillBody> {};

// The order is the point here: the body stands still for ten steps first, and the trigger is
// created around it afterwards.
TEST_P(NewStaticColliderTest, MeetsABodyThatStoodStill) {
    const StillBody& c = GetParam();
    SceneObject* car = Box("Car", Vector3(0, 0, 0), Vector3::one);
    Rigidbody* rb = Body(car, 1, c.kinematic);
    // With gravity on, the dynamic bodies would have fallen away before the gate appears at their
    // place.
    rb->SetUseGravity(false);
    car->AddComponent<ContactJournal>();
    Step(5);
    if (c.asleep) rb->Sleep();
    Step(5);  // long enough for anything that stood still to settle
    // The branch below depends on this state, so a body that dozed off or woke by itself ends the
    // case here.
    ASSERT_EQ(rb->IsSleeping(), c.asleep);
    SceneObject* gate = Trigger("Gate", Vector3(0.5f, 0, 0), Vector3(2, 2, 2));
    gate->AddComponent<ContactJournal>();
    Trigger("Far", Vector3(50, 0, 0), Vector3::one);  // settles beside it, meets nothing
    Step();
    if (c.asleep) {
        // A sleeping body meets nothing until it wakes, then finds the trigger it lies in.
        EXPECT_TRUE(TakeJournal().empty());
        rb->WakeUp();
        // WakeUp alone writes nothing; the contact is found by the step that follows.
        Step();
    }
    EXPECT_EQ(Sorted(TakeJournal()), Sorted(c.expected));
    // Moved away, the trigger is left.
    gate->transform().SetPosition(Vector3(20, 0, 0));
    // This time the static side moved: the gate now covers x 19 to 21 while the body still rests
    // at the origin.
    Step();
    EXPECT_EQ(Sorted(TakeJournal()), Sorted(kExit));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, NewStaticColliderTest,
    ::testing::Values(StillBody{"Kinematic", true, false, kEnter},
                      StillBody{"DynamicAwake", false, false, kEnter},
                      StillBody{"DynamicAsleep", false, true, kEnter}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairsSilenceTriggers) {
    struct Case {
        bool ignoreLayers;
        bool ignorePair;
        bool undoBeforeStep;
        bool expectEnter;
    };
    const Case cases[] = {
        {false, false, false, true}, {true, false, false, false}, {false, true, false, false},
        {true, false, true, true},   {false, true, true, true},
    };
    for (const Case& c : cases) {
        // Called again by hand so that no case inherits the filters of the one before. The third
        // case expects the layer flag to be clear, although the second has set it.
        SetUp();
        SceneObject* gate = Trigger("Gate", Vector3::zero, Vector3(2, 2, 2));
        gate->layer = 9;
        gate->AddComponent<ContactJournal>();
        SceneObject* car = Box("Car", Vector3(10, 0, 0), Vector3::one);
        car->layer = 8;
        Body(car, 1, true);
        Step();  // the pair filter must also drop pairs it already knows
        if (c.ignoreLayers) Physics::IgnoreLayerCollision(8, 9);
        if (c.ignorePair) Physics::IgnoreCollision(*gate->GetComponent<Collider>(), *car->GetComponent<Collider>());
        // The layers are passed in the opposite order to show that the setting is symmetric. This
        // is read before the undo, so it matches the flag in the undone cases too.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), c.ignoreLayers);
        if (c.undoBeforeStep) {
            // Both filters are cleared whichever was set, so clearing one that was never set must
            // do no harm.
            Physics::IgnoreLayerCollision(8, 9, false);
            Physics::IgnoreCollision(*gate->GetComponent<Collider>(), *car->GetComponent<Collider>(), false);
        }
        car->transform().SetPosition(Vector3::zero);
        Step();
        EXPECT_EQ(!TakeJournal().empty(), c.expectEnter)
            << "layers " << c.ignoreLayers << " pair " << c.ignorePair << " undo " << c.undoBeforeStep;
    }
}

// The slab covers y 4.5 to 5.5, so a ball of radius 0.25 touches it while its centre is between
// 5.75 and 4.25. Falling from 8, that is from about 0.68 to 0.87 seconds, well within 100 steps at
// 50 a second. The journal stays unsorted because the order of events is what is checked.
TEST_F(PhysicsTest, AFallingBodyEntersStaysAndLeaves) {
    Trigger("Slab", Vector3(0, 5, 0), Vector3(4, 1, 4))->AddComponent<ContactJournal>();
    SceneObject* ball = SceneObject::Create("Ball");
    ball->transform().SetPosition(Vector3(0, 8, 0));
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Body(ball);
    Step(100);
    std::vector<std::string> seen = TakeJournal();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "Slab:Enter:Ball");
    EXPECT_EQ(seen.back(), "Slab:Exit:Ball");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Slab:Enter:Ball"), 1);
    EXPECT_GT(std::count(seen.begin(), seen.end(), "Slab:Stay:Ball"), 0);
}

// Both objects move by the same -108 before the next step, so the car is still 0.5 from the gate's
// centre when the step looks. Stepping between the two moves would separate them and give an Exit.
TEST_F(PhysicsTest, AWorldShiftKeepsOverlapsWithoutNewReports) {
    SceneObject* gate = Trigger("Gate", Vector3(50, 0, 0), Vector3(2, 2, 2));
    gate->AddComponent<ContactJournal>();
    SceneObject* car = Box("Car", Vector3(50.5f, 0, 0), Vector3::one);
    Body(car, 1, true);
    Step();
    EXPECT_EQ(Sorted(TakeJournal()), Sorted({"Gate:Enter:Car"}));
    for (SceneObject* root : {gate, car})
        root->transform().SetPosition(root->transform().position() - Vector3(108, 0, 0));
    Step();
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"Gate:Stay:Car"});
}

// Disabling the component does not silence it, unlike deactivating its whole object as the scripts
// do.
TEST_F(PhysicsTest, DisabledBehavioursStillHearTriggers) {
    SceneObject* gate = Trigger("Gate", Vector3::zero, Vector3(2, 2, 2));
    gate->AddComponent<ContactJournal>()->SetEnabled(false);
    SceneObject* car = Box("Car", Vector3::zero, Vector3::one);
    Body(car, 1, true);
    Step();
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"Gate:Enter:Car"});
}

namespace {
// Deactivates whatever enters it.
class Trap : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override { other.sceneObject().SetActive(false); }
};
}  // namespace

TEST_F(PhysicsTest, ACallbackThatDeactivatesTheOtherSideEndsItsReports) {
    SceneObject* gate = Trigger("Gate", Vector3::zero, Vector3(2, 2, 2));
    gate->AddComponent<Trap>();
    gate->AddComponent<ContactJournal>();
    SceneObject* car = Box("Car", Vector3::zero, Vector3::one);
    Body(car, 1, true);
    car->AddComponent<ContactJournal>();
    Step();
    // The gate's components all hear the enter; the car was gone before its turn.
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"Gate:Enter:Car"});
    EXPECT_FALSE(car->activeSelf());
    // The pair is dropped without an Exit, and the inactive car brings no Stay either.
    Step();
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(PhysicsTest, DestroyingAColliderMidContactIsSafe) {
    SceneObject* gate = Trigger("Gate", Vector3::zero, Vector3(2, 2, 2));
    gate->AddComponent<ContactJournal>();
    SceneObject* car = Box("Car", Vector3::zero, Vector3::one);
    Body(car, 1, true);
    Step();
    // Throws away the Enter so that the next check holds just what the step after Destroy reports.
    TakeJournal();
    SceneObject::Destroy(car);
    Step();  // destruction waits for the end of the frame: the car is still there for this step
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"Gate:Stay:Car"});
    // Once the car is gone the gate hears nothing more, not even an Exit.
    Step(2);
    EXPECT_TRUE(TakeJournal().empty());
}
