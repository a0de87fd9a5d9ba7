/*
 * Drives the engine frame by frame to check that a reset brings its clocks and device details back
 * to their starting values, and that systems and components take their turns in a fixed order. The
 * systems under test write their name and step into a journal they hold by reference, which is
 * then compared with the whole expected sequence. They are locals handed to the engine by pointer,
 * so each test removes them before they go out of scope.
 */
#include <chrono>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Timer.h"

namespace {
// Notes its turns in a shared journal.
class NotingSystem : public EngineSystem {
public:
    NotingSystem(SystemOrder place, std::string name, std::vector<std::string>& journal)
        : EngineSystem(place), _name(std::move(name)), _journal(journal) {}
    void FixedStep(float) override { _journal.push_back(_name + ":FixedStep"); }
    void SampleInput() override { _journal.push_back(_name + ":SampleInput"); }
    void Animate() override { _journal.push_back(_name + ":Animate"); }
    void LateStep() override { _journal.push_back(_name + ":LateStep"); }
    void Render() override { _journal.push_back(_name + ":Render"); }

private:
    std::string _name;
    // A reference, so that several systems can share one list and their turns can be compared; the
    // list must outlive them.
    std::vector<std::string>& _journal;
};
}  // namespace

TEST_F(EngineTest, ResetRestoresEveryClockSetting) {
    Time::fixedDeltaTime = 0.05f;
    Time::maximumDeltaTime = 2.0f;
    Time::timeScale = 0.25f;
    SystemInfo::systemMemorySize = 512;
    SystemInfo::deviceModel = "Pixel 7";
    Frames(3, 1.0f);
    // Taken before the reset, so the span measured from here is an upper bound for the engine's
    // own wall clock.
    const auto resetAt = std::chrono::steady_clock::now();
    Engine::Reset();
    EXPECT_EQ(Time::realtimeSinceStartup, 0.0);
    EXPECT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_EQ(Time::maximumDeltaTime, 1.0f / 3.0f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_EQ(Time::time, 0.0f);
    EXPECT_EQ(Time::fixedTime, 0.0f);
    EXPECT_FALSE(Time::inFixedTimeStep);
    EXPECT_EQ(SystemInfo::systemMemorySize, 0);
    EXPECT_EQ(SystemInfo::deviceModel, "Desktop");

    // One second is over the restored cap, so it counts as 1/3; a leftover cap of 2 or time scale
    // of 0.25 would give another value.
    Frames(1, 1.0f);
    const double sinceReset = std::chrono::duration<double>(std::chrono::steady_clock::now() - resetAt).count();
    EXPECT_LE(Time::realtimeSinceStartup, sinceReset) << "the wall clock counts from the reset, not from the start";
    EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 3.0f) << "the frame-time cap is back";
    EXPECT_FLOAT_EQ(Time::time, 1.0f / 3.0f);
}

TEST_F(EngineTest, SystemsTakeTheirTurnsInTheirPlaceOfTheOrder) {
    std::vector<std::string> journal;
    // Added against their order: the place decides, ties keep the order of addition.
    NotingSystem render(SystemOrder::Render, "render", journal);
    NotingSystem audio(SystemOrder::Audio, "audio", journal);
    NotingSystem services(SystemOrder::Services, "services", journal);
    NotingSystem laterServices(SystemOrder::Services, "services2", journal);
    NotingSystem input(SystemOrder::Input, "input", journal);
    for (EngineSystem* s : std::initializer_list<EngineSystem*>{&render, &audio, &services, &laterServices, &input})
        Engine::AddSystem(s);
    Engine::AddSystem(&render);  // twice is once
    // 0.02 s is exactly one fixed step, so each system notes FixedStep once.
    Frames(1, 0.02f);
    for (EngineSystem* s : std::initializer_list<EngineSystem*>{&render, &audio, &services, &laterServices, &input})
        Engine::RemoveSystem(s);
    // With the systems removed, this frame must add nothing to the journal.
    Frames(1, 0.02f);
    std::vector<std::string> expected;
    // Every system finishes a step before the next step begins: 5 steps by 5 systems, 25 entries.
    for (const char* step : {"FixedStep", "SampleInput", "Animate", "LateStep", "Render"})
        for (const char* system : {"input", "services", "services2", "audio", "render"})
            expected.push_back(std::string(system) + ":" + step);
    EXPECT_EQ(journal, expected);
}

TEST_F(EngineTest, AnimationComesAfterUpdateAndTimersAndBeforeLateUpdate) {
    // Shares the recorders' journal, so system turns and component moments land in one sequence.
    NotingSystem animation(SystemOrder::Animation, "animation", Recorder::journal);
    Engine::AddSystem(&animation);
    auto* recorder = SceneObject::Create("R")->AddComponent<Recorder>("r");
    // Gets the recorder's Start out of the way and brings game time to 0.01; the next frame
    // reaches 0.02, which is why it holds a fixed step.
    Frames(1, 0.01f);
    TakeJournal();
    Timer::Once(0.0f, [] { Recorder::journal.push_back("timer"); }, recorder);
    Frames(1, 0.01f);
    Engine::RemoveSystem(&animation);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"animation:FixedStep", "animation:SampleInput", "r:Update", "timer", "animation:Animate",
                                                        "r:LateUpdate", "animation:LateStep", "animation:Render"}));
}
