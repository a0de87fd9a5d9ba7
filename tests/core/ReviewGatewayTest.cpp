/*
 * Drives the request gateway with Engine::Frame to check that it and an unanswered request outlive
 * a scene change, that its wait time counts just while an answer is outstanding, and that a stats
 * answer without stats leaves the vehicle records as they were. Requests with a callback are
 * answered during a later frame, so the tests send, step frames and then look.
 */
#include <string>
#include <vector>

#include "APITestSupport.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"

namespace {
// Reads the gateway's wait time at its Update.
class WaitProbe : public Behaviour {
public:
    APIManager* gateway = nullptr;
    std::vector<float> seen;
    void Update() override { seen.push_back(gateway->WaitTime()); }
};
}  // namespace

using ReviewGatewayTest = APIFixture;

TEST_F(ReviewGatewayTest, TheGatewayAndItsPendingAnswersSurviveASceneLoad) {
    SceneLoader::Register("ReviewOther", [](Scene&) {});
    MakeGameData();
    SceneObject::Create("SceneOnly");
    Engine::Frame(kDt);
    bool answered = false;
    ASSERT_TRUE(SceneLoader::Load("ReviewOther"));
    gateway->SendRequest("/getsave/", JsonDict(), [&answered](const APIResponse&) { answered = true; });
    Engine::Frame(kDt);
    Engine::Frame(kDt);
    EXPECT_EQ(SceneObject::FindByName("SceneOnly"), nullptr);  // the scene did change
    EXPECT_TRUE(answered);
    EXPECT_EQ(APIManager::Instance(), gateway);
    JsonDict d;
    // No frame runs between this call and the check below, so this form has filled the caller's
    // dictionary by the time it returns.
    gateway->SendRequest("/getsave/", d);
    EXPECT_EQ(d.Get("rc").AsInt(), 1);
}

TEST_F(ReviewGatewayTest, WaitTimeRunsOnlyWhileAnAnswerIsPending) {
    MakeGameData();
    Engine::Frame(kDt);
    SceneObject* o = SceneObject::Create("Probe");
    auto* probe = o->AddComponent<WaitProbe>();
    probe->gateway = gateway;
    Engine::Frame(kDt);
    // Drops the sample of the warm-up frame, so that seen[i] belongs to pass i of the loop below.
    probe->seen.clear();
    // Sent between frames, answered at the end of the next one; the request sent from that
    // answer is pending through the frame after.
    gateway->SendRequest("/getsave/", JsonDict(),
                         [this](const APIResponse&) { gateway->SendRequest("/getsave/", JsonDict()); });
    EXPECT_EQ(gateway->WaitTime(), 0.0f);  // no time has passed yet
    for (int i = 0; i < 3; ++i) Engine::Frame(kDt);
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_NEAR(probe->seen[0], kDt, 1e-6f);
    // Again one kDt, not two: the second request's wait starts from zero after the first answer.
    EXPECT_NEAR(probe->seen[1], kDt, 1e-6f);
    EXPECT_EQ(probe->seen[2], 0.0f);
    EXPECT_EQ(gateway->WaitTime(), 0.0f);
}

TEST_F(ReviewGatewayTest, StatsWithoutAStatsDictionaryChangeNothing) {
    MakeGameData();
    Engine::Frame(kDt);
    EXPECT_EQ(Answer("/stats/", JsonDict{{"distance", 5}, {"vid", 0}}), R"({"status":"ok","statserial":"statserial"})");
    EXPECT_EQ(JsonWriter::Write(gateway->SerializeVehicles()), "[[0,0,0]]");
}
