/*
 * Drives coroutines through engine frames and checks when they resume, nest, stop and get refused.
 * A component starts a routine, Frames advances the engine, and the routine leaves its trace
 * either as journal lines or in fields of a small local component. TakeJournal hands over the
 * lines gathered so far and empties the journal, so each expectation covers just the stretch since
 * the previous call. Calls that drop the result are there to clear set-up lines.
 */
#include "EngineTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"

using Journal = std::vector<std::string>;

namespace {
class Runner : public Recorder {
public:
    using Recorder::Recorder;
    // Empty overrides keep the Start and Update lines of Recorder out of the journal. LateUpdate
    // still writes one, as the marker that places an end-of-frame resume within its frame.
    void Start() override {}
    void Update() override {}
    void LateUpdate() override { Note("LateUpdate"); }

    // One note after each kind of wait, so the journal shows the moment of each resume. The half
    // second begins at the end of a frame, so that frame's own time does not count towards it.
    Routine Steps() {
        Note("begin");
        co_await NextFrame{};
        Note("next frame");
        co_await EndOfFrame{};
        Note("end of frame");
        co_await Seconds{0.5f};
        Note("half a second");
    }
    // The wait follows the note, so the routine finishes one resume after its last line: Child(2)
    // notes at once and in the next frame, and ends in the frame after that.
    Routine Child(int n) {
        for (int i = 0; i < n; ++i) {
            Note("child");
            co_await NextFrame{};
        }
    }
    Routine Parent() {
        Note("parent before");
        co_await Child(2);
        Note("parent after");
    }
    // Has no exit of its own; it ends only when something outside stops it, which is what the stop
    // cases need.
    Routine Forever() {
        for (;;) {
            Note("tick");
            co_await NextFrame{};
        }
    }
};

Runner* MakeRunner() {
    auto* o = SceneObject::Create("o");
    auto* r = o->AddComponent<Runner>("r");
    // Adding the component already writes lines such as Awake and OnEnable; they are dropped so
    // that a test starts with an empty journal.
    TakeJournal();
    return r;
}

// Counts exact matches, each comparison adding 0 or 1. Used where LateUpdate lines are mixed in
// and their number does not matter.
int Count(const Journal& journal, const std::string& line) {
    int n = 0;
    for (const auto& l : journal) n += l == line;
    return n;
}
}  // namespace

TEST_F(EngineTest, RoutineWaitsResumeAtTheirMoments) {
    Runner* r = MakeRunner();
    Frames(1);  // started
    TakeJournal();
    r->StartRoutine(r->Steps());
    EXPECT_EQ(TakeJournal(), (Journal{"r:begin"})) << "a routine runs at once up to its first wait";
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Journal{"r:next frame", "r:LateUpdate", "r:end of frame"}))
        << "the next frame resumes after Update; the end of the frame after LateUpdate";
    Frames(29, 1.0f / 60.0f);  // 29/60 s: not yet half a second
    EXPECT_EQ(Count(TakeJournal(), "r:half a second"), 0);
    Frames(1);
    EXPECT_EQ(Count(TakeJournal(), "r:half a second"), 1);
}

TEST_F(EngineTest, RoutineAwaitsAnotherRoutine) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Parent());
    // The first "child" is noted during StartRoutine, the second in frame 1, and the child ends in
    // frame 2. The test fixes the order of the lines, not the frame in which the parent goes on.
    Frames(3);
    Journal got;
    for (auto& line : TakeJournal())
        if (line != "r:LateUpdate") got.push_back(line);
    EXPECT_EQ(got, (Journal{"r:parent before", "r:child", "r:child", "r:parent after"}));
}

TEST_F(EngineTest, RoutinesStopWithTheirComponent) {
    struct Case {
        const char* name;
        std::function<void(Runner*, RoutineHandle)> stop;
        int ticksAfter;  // a destroyed object lives to the end of its frame
    };
    const std::vector<Case> cases = {
        {"disabled", [](Runner* r, RoutineHandle) { r->SetEnabled(false); }, 0},
        {"object deactivated", [](Runner* r, RoutineHandle) { r->sceneObject().SetActive(false); }, 0},
        {"stopped by handle", [](Runner* r, RoutineHandle h) { r->StopRoutine(h); }, 0},
        {"destroyed", [](Runner* r, RoutineHandle) { SceneObject::Destroy(&r->sceneObject()); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty engine, so objects and routines of the case before cannot
        // add ticks.
        Engine::Reset();
        Runner* r = MakeRunner();
        RoutineHandle h = r->StartRoutine(r->Forever());
        Frames(2);
        EXPECT_EQ(Count(TakeJournal(), "r:tick"), 3) << "once at the start, then once a frame";
        EXPECT_TRUE(h.IsRunning());
        c.stop(r, h);
        Frames(3);
        // For the destroyed object the first of the three frames still ticks, as removal comes at
        // that frame's end; the other cases stop before the next tick. The handle must still
        // answer afterwards, even with its component gone.
        EXPECT_EQ(Count(TakeJournal(), "r:tick"), c.ticksAfter);
        EXPECT_FALSE(h.IsRunning());
        // Wrapped in std::string because comparing two char pointers with == would compare
        // addresses, not text.
        if (std::string(c.name) == "disabled") {
            r->SetEnabled(true);
            Frames(2);
            EXPECT_EQ(Count(TakeJournal(), "r:tick"), 0) << "re-enabling does not restart a stopped routine";
        }
    }
}

TEST_F(EngineTest, RoutineStoppingItselfMidRun) {
    struct SelfStopper : Behaviour {
        RoutineHandle handle;
        int steps = 0;
        Routine Body() {
            for (;;) {
                ++steps;
                // Step 1 runs inside StartRoutine, before its result is assigned to handle, so
                // step 2 is the first that can name its own routine. The stop does not unwind the
                // body: it runs on to the co_await and is not resumed, leaving steps at 2.
                if (steps == 2) StopRoutine(handle);  // ends at the wait below
                co_await NextFrame{};
            }
        }
    };
    auto* s = SceneObject::Create("o")->AddComponent<SelfStopper>();
    s->handle = s->StartRoutine(s->Body());
    Frames(5);
    EXPECT_EQ(s->steps, 2);
}

TEST_F(EngineTest, UnscaledWaitsRunWhilePaused) {
    struct Waiter : Behaviour {
        bool scaled = false, unscaled = false, frames = false;
        Routine Scaled() {
            co_await Seconds{0.1f};
            scaled = true;
        }
        Routine Unscaled() {
            co_await UnscaledSeconds{0.1f};
            unscaled = true;
        }
        Routine FramesOnly() {
            co_await NextFrame{};
            co_await NextFrame{};
            frames = true;
        }
    };
    auto* w = SceneObject::Create("o")->AddComponent<Waiter>();
    // Set before the routines start, so no scaled time passes for any of them until the scale is
    // put back to 1. The scaled wait stays pending meanwhile and finishes later.
    Time::timeScale = 0;
    w->StartRoutine(w->Scaled());
    w->StartRoutine(w->Unscaled());
    w->StartRoutine(w->FramesOnly());
    Frames(12);
    EXPECT_FALSE(w->scaled) << "game time stands still at time scale 0";
    EXPECT_TRUE(w->unscaled);
    EXPECT_TRUE(w->frames);
    Time::timeScale = 1;
    Frames(12);
    EXPECT_TRUE(w->scaled);
}

TEST_F(EngineTest, UntilAndFixedStepWaits) {
    struct Waiter : Behaviour {
        bool flag = false;
        // -1 means the wait has not ended; afterwards it holds the frame in which the condition
        // was first seen true.
        int untilFrame = -1;
        int fixedSeen = 0;
        Routine WaitFlag() {
            co_await Until{[this] { return flag; }};
            untilFrame = Time::frameCount;
        }
        Routine CountSteps() {
            for (;;) {
                co_await FixedStep{};
                EXPECT_TRUE(Time::inFixedTimeStep);
                ++fixedSeen;
            }
        }
    };
    auto* w = SceneObject::Create("o")->AddComponent<Waiter>();
    w->StartRoutine(w->WaitFlag());
    w->StartRoutine(w->CountSteps());
    Frames(3);
    EXPECT_EQ(w->untilFrame, -1);
    w->flag = true;
    Frames(1);
    // The flag was set between frames and one frame has run since, so equality means the wait
    // ended in the very next frame.
    EXPECT_EQ(w->untilFrame, Time::frameCount);
    Frames(1, 0.1f);  // five fixed steps of 0.02 s
    // A lower bound, because the four earlier frames may have run fixed steps too.
    EXPECT_GE(w->fixedSeen, 5);
}

TEST_F(EngineTest, RoutineOnInactiveComponentIsRefused) {
    Runner* r = MakeRunner();
    r->sceneObject().SetActive(false);
    TakeJournal();
    LogCapture log;
    // Forever() is called before StartRoutine can refuse, so the empty journal below also shows
    // that creating a routine runs none of its body.
    RoutineHandle h = r->StartRoutine(r->Forever());
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.ContainsError("inactive"));
    EXPECT_TRUE(TakeJournal().empty());
}
