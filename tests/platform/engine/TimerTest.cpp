/*
 * Checks when timers fire, pause and end. Callbacks write to locals captured by reference, and
 * time moves only through Frames, so the order and number of calls can be read off after each
 * stretch.
 */
#include "EngineTestSupport.h"
#include "platform/engine/Timer.h"

TEST_F(EngineTest, TimersFireOnGameTime) {
    std::vector<int> fired;
    Timer::Once(0.5f, [&] { fired.push_back(1); });
    Timer::Once(0.25f, [&] { fired.push_back(2); });
    TimerHandle repeating = Timer::Repeat(0.2f, [&] { fired.push_back(3); });
    Frames(30, 1.0f / 60.0f);  // 0.5 s
    // Due times in order: 0.2 (repeat), 0.25, 0.4 (repeat), 0.5. The order of creation does not
    // matter.
    EXPECT_EQ(fired, (std::vector<int>{3, 2, 3, 1}));
    repeating.Cancel();
    EXPECT_FALSE(repeating.IsActive());
    fired.clear();
    Frames(60);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(Timer::ActiveCount(), 0);
}

TEST_F(EngineTest, TimersStandStillAtTimeScaleZero) {
    int fired = 0;
    Timer::Once(0.1f, [&] { ++fired; });
    Time::timeScale = 0;
    Frames(60);
    EXPECT_EQ(fired, 0);
    Time::timeScale = 1;
    // The paused frames used up none of the delay, so the full 0.1 s still has to pass here.
    Frames(7);
    EXPECT_EQ(fired, 1);
}

TEST_F(EngineTest, TimerOfADestroyedOwnerIsCancelled) {
    auto* o = SceneObject::Create("o");
    int fired = 0;
    TimerHandle h = Timer::Once(
        0.1f, [&] { ++fired; }, o);
    EXPECT_TRUE(h.IsActive());
    SceneObject::Destroy(o);
    Frames(20);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(EngineTest, TimerCallbacksMayCancelAndAddTimers) {
    int chained = 0;
    TimerHandle second;
    Timer::Once(0.0f, [&] {
        // Both timers are due in the same frame. Were the cancelled one still to fire in this
        // pass, chained would be 100 after the first frame.
        second.Cancel();
        // A new timer without delay waits for the next frame rather than firing in this pass.
        Timer::Once(0.0f, [&] { ++chained; });
    });
    second = Timer::Once(0.0f, [&] { chained += 100; });
    Frames(1);
    EXPECT_EQ(chained, 0);
    Frames(1);
    EXPECT_EQ(chained, 1);
}
