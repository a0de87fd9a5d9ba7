#include <stdexcept>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/services/LocalService.h"

namespace {
// Opens the event queue to the test.
class ProbeService : public LocalService {
public:
    using LocalService::Post;
    int resets = 0;

protected:
    void OnServiceReset() override { ++resets; }
};
}  // namespace

using LocalServiceTest = ServicesTest;

TEST_F(LocalServiceTest, AnEventWithoutDelayWaitsForTheNextFrame) {
    ProbeService service;
    std::vector<int> frames;
    service.Post(0, [&] { frames.push_back(Time::frameCount); });
    EXPECT_TRUE(frames.empty());  // not inside the call
    Frames(1);
    EXPECT_EQ(frames, std::vector<int>{1});

    // Posted from inside a frame's walk (an event), it still waits for the next frame.
    service.Post(0, [&] {
        frames.push_back(Time::frameCount);
        service.Post(0, [&] { frames.push_back(Time::frameCount); });
    });
    Frames(3);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(LocalServiceTest, EventsRunInDueOrderThenInPostOrder) {
    ProbeService service;
    std::string order;
    service.Post(0.3f, [&] { order += "c"; });
    service.Post(0.1f, [&] { order += "a"; });
    service.Post(0.1f, [&] { order += "b"; });
    Frames(3);  // 0.05 s: nothing due
    EXPECT_EQ(order, "");
    Engine::Frame(0.3f);  // one long frame passes all three due times
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(service.PendingEvents(), 0u);
}

TEST_F(LocalServiceTest, RunsOnUnscaledTimeSoAPausedGameClockDoesNotStopIt) {
    ProbeService service;
    bool ran = false;
    service.Post(1.0f, [&] { ran = true; });
    Time::timeScale = 0;
    RunFor(0.9f);
    EXPECT_FALSE(ran);
    RunFor(0.2f);
    EXPECT_TRUE(ran);
}

TEST_F(LocalServiceTest, EngineResetDropsPendingEvents) {
    ProbeService service;
    bool ran = false;
    service.Post(0.1f, [&] { ran = true; });
    Engine::Reset();
    EXPECT_EQ(service.resets, 1);
    EXPECT_EQ(service.PendingEvents(), 0u);
    RunFor(1);
    EXPECT_FALSE(ran);
}

TEST_F(LocalServiceTest, AnEventThatThrowsIsLoggedAndTheOthersStillRun) {
    ProbeService service;
    LogCapture cap;
    bool after = false;
    service.Post(0, [] { throw std::runtime_error("boom"); });
    service.Post(0, [&] { after = true; });
    Frames(1);
    EXPECT_TRUE(cap.ContainsError("LocalService: exception in an event: boom"));
    EXPECT_TRUE(after);
}

TEST_F(LocalServiceTest, ADestroyedServiceLeavesTheFrame) {
    bool ran = false;
    {
        ProbeService service;
        service.Post(0, [&] { ran = true; });
    }
    Frames(2);  // would touch the freed service if it were still registered
    EXPECT_FALSE(ran);
}
