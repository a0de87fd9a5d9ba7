/*
 * Drives the request gateway through whole engine frames and checks what it stamps on requests,
 * when and in what order it answers, what its state saves, and what it writes to the log. The
 * gateway tests start with MakeGameData, which sets the fixture's gateway pointer, then send
 * requests and step Engine::Frame, because callbacks run only at the end of a frame. Probe
 * components record from inside a frame what the test body, running between frames, can't observe.
 * The request counter outlives a gateway object, so the fixture resets it around each test and
 * expected numbers start at 0.
 */
#include <string>
#include <vector>

#include "APITestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"

namespace {
// Records, at its LateUpdate, whether the answer had already come.
class LateProbe : public Behaviour {
public:
    // Must be set before the next frame runs, as LateUpdate reads through it without a check.
    const bool* answered = nullptr;
    std::vector<bool> seen;
    void LateUpdate() override { seen.push_back(*answered); }
};

// Sends one request from its Update in the frame it is told to.
class UpdateSender : public Behaviour {
public:
    APIManager* gateway = nullptr;
    int sendInFrame = 0;
    // Stays at -1 until the callback runs, so a missing answer can't match a frame number.
    int answeredInFrame = -1;
    void Update() override {
        // Each frame number comes up once, so exactly one request is sent.
        if (Time::frameCount != sendInFrame) return;
        gateway->SendRequest("/getsave/", JsonDict(),
                             [this](const APIResponse&) { answeredInFrame = Time::frameCount; });
    }
};

// Reads the gateway's wait time at its Update.
class WaitProbe : public Behaviour {
public:
    APIManager* gateway = nullptr;
    std::vector<float> seen;
    void Update() override { seen.push_back(gateway->WaitTime()); }
};
}  // namespace

using APIManagerTest = APIFixture;

// The "rc" stamp is the counter's value before it is raised: the calls here take 0 and 1, the
// retry 2, and the new gateway's first request 3.
TEST_F(APIManagerTest, CountsRequestsAcrossRetriesAndGatewayObjects) {
    MakeGameData();
    JsonDict first, second;
    gateway->SendRequest("/getsave/", first);
    gateway->SendRequest("/getsave/", second);
    EXPECT_EQ(first.Get("rc").Kind(), JsonKind::Int);
    EXPECT_EQ(first.Get("rc").AsInt(), 0);
    EXPECT_EQ(second.Get("rc").AsInt(), 1);

    // Without a dictionary nothing is stamped and the counter stands still.
    gateway->SendRequest("/getsave/");
    EXPECT_EQ(APIManager::RequestCounter(), 2);

    // A retry of the same dictionary gets a fresh number in place of its old one.
    Engine::Frame(kDt);
    gateway->SendRequest("/getsave/", first);
    EXPECT_EQ(first.Get("rc").AsInt(), 2);
    // "rc" is still the only entry after two sends, so the retry replaced the number and added
    // nothing else.
    EXPECT_EQ(first.size(), 1u);
    Engine::Frame(kDt);

    // A gateway made after the first is gone goes on from the value reached.
    SceneObject::Destroy(&gateway->sceneObject());
    Engine::Frame(kDt);
    EXPECT_EQ(APIManager::Instance(), nullptr);
    MakeGameData();
    EXPECT_EQ(APIManager::Instance(), gateway);
    JsonDict third;
    gateway->SendRequest("/getsave/", third);
    EXPECT_EQ(third.Get("rc").AsInt(), 3);
}

TEST_F(APIManagerTest, AddsNoSessionIdWhileNoneIsHeldAndKeepsAnExistingOne) {
    MakeGameData();
    JsonDict plain;
    JsonDict withQon{{"qon", JsonValue(77LL)}};
    gateway->SendRequest("/getsave/", plain);
    gateway->SendRequest("/getsave/", withQon);
    EXPECT_FALSE(plain.Has("qon"));
    EXPECT_EQ(withQon.Get("qon").AsLong(), 77);
    Engine::Frame(kDt);
    // The service never hands one out.
    EXPECT_EQ(APIManager::QonSession(), 0);
}

TEST_F(APIManagerTest, AnswersAfterTheEndOfTheFrameNeverInsideTheCall) {
    MakeGameData();
    bool answered = false;
    SceneObject* probeObject = SceneObject::Create("Probe");
    auto* probe = probeObject->AddComponent<LateProbe>();
    probe->answered = &answered;
    // The first path is answered by the service and the second has no handler there; both must
    // take the same delayed route.
    for (const char* path : {"/getsave/", "/sellvehicle/"}) {
        answered = false;
        // Dropping the earlier reading lets each pass expect exactly one LateUpdate entry.
        probe->seen.clear();
        gateway->SendRequest(path, JsonDict(), [&answered](const APIResponse&) { answered = true; });
        EXPECT_FALSE(answered) << path;
        Engine::Frame(kDt);
        EXPECT_EQ(probe->seen, std::vector<bool>{false}) << path;  // not yet at LateUpdate
        EXPECT_TRUE(answered) << path;                             // but by the frame's end
    }

    // Sent from an Update: answered at the end of that same frame.
    auto* sender = probeObject->AddComponent<UpdateSender>();
    sender->gateway = gateway;
    // Two frames have run, so the request goes out in frame 4, the second of the three below.
    // Frame 5 leaves room for a late answer, which would record 5 and fail the comparison.
    sender->sendInFrame = Time::frameCount + 2;
    for (int i = 0; i < 3; ++i) Engine::Frame(kDt);
    EXPECT_EQ(sender->answeredInFrame, sender->sendInFrame);
}

TEST_F(APIManagerTest, ARequestSentFromAnAnswerIsAnsweredAtTheEndOfTheNextFrame) {
    MakeGameData();
    std::vector<int> answeredIn;
    // The lambda refers to the variable that holds it, so it must be captured by reference and
    // stay alive while answers are pending. It sends again after answers 1 and 2 and stops at 3.
    std::function<void(const APIResponse&)> chain = [&](const APIResponse&) {
        answeredIn.push_back(Time::frameCount);
        if (answeredIn.size() < 3) gateway->SendRequest("/getsave/", JsonDict(), chain);
    };
    gateway->SendRequest("/getsave/", JsonDict(), chain);
    Engine::Frame(kDt);
    EXPECT_EQ(answeredIn, std::vector<int>{1});  // not again inside frame 1's end-of-frame pass
    Engine::Frame(kDt);
    Engine::Frame(kDt);
    // A fourth frame with no fourth entry shows that the chain has ended.
    Engine::Frame(kDt);
    EXPECT_EQ(answeredIn, (std::vector<int>{1, 2, 3}));
}

TEST_F(APIManagerTest, AnswersEveryRequestOfAFrameOnceInSendingOrder) {
    MakeGameData();
    std::vector<int> order;
    // Even numbers go to a handled path and odd ones to an unhandled path, so the order can't
    // depend on the kind of answer.
    for (int i = 0; i < 5; ++i)
        gateway->SendRequest(i % 2 ? "/sellvehicle/" : "/getsave/", JsonDict(),
                             [&order, i](const APIResponse&) { order.push_back(i); });
    gateway->SendRequest("/putsave/", JsonDict());  // no callback: answered and dropped
    Engine::Frame(kDt);
    // Nothing is pending any more; an answer delivered twice would show up as a sixth entry.
    Engine::Frame(kDt);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(APIManagerTest, AnUnhandledPathGetsTheFailureAnswerWithTheRequestAttached) {
    MakeGameData();
    JsonDict d{{"id", 5}};
    std::optional<APIResponse> r;
    // The gateway hands this value back in the response's Context unchanged, so a callback can
    // tell what its request was for.
    QVObject context(std::string("sheet"));
    gateway->PostRequest(
        "/sellvehicle/", d, [&r](const APIResponse& a) { r = a; }, context);
    Engine::Frame(kDt);
    // Stops the test here if no answer came, since the lines below read through the optional.
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->IsResponseSuccess());
    EXPECT_EQ(JsonWriter::Write(r->Dict), R"({"status":"fail","error":"Unimplemented","errorLong":"/sellvehicle/"})");
    EXPECT_EQ(r->Error, "Unimplemented");
    EXPECT_EQ(r->ErrorDescription, "/sellvehicle/");
    ASSERT_TRUE(r->Request);
    EXPECT_EQ(r->Request->Url, "/sellvehicle/");
    EXPECT_TRUE(r->Request->Data.SameAs(d));  // the caller's own dictionary, "rc" included
    EXPECT_EQ(r->Request->Data.Get("rc").AsInt(), 0);
    EXPECT_TRUE(r->Request->Post);
    EXPECT_EQ(r->Context.As<std::string>(), "sheet");
    EXPECT_TRUE(r->Callback);

    // An answer of the service carries no request.
    std::optional<APIResponse> ok = Request("/getsave/");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->IsResponseSuccess());
    EXPECT_FALSE(ok->Request);
}

// The response is built straight from parsed dictionaries, with no gateway or frame. Success needs
// the text "ok" exactly: another case, a trailing space, a missing status or a value that is not a
// text all count as failure.
TEST(APIResponseTest, ReadsTextsOnlyAndSuccessOnlyForExactlyOk) {
    struct Case {
        const char* json;
        bool success;
    };
    const Case cases[] = {
        {R"({"status":"ok"})", true},
        {R"({"status":"OK"})", false},
        {R"({"status":"Ok"})", false},
        {R"({"status":"ok "})", false},
        {R"({})", false},
        {R"({"status":1})", false},
        {R"({"status":null})", false},
    };
    for (const Case& c : cases) {
        APIResponse r(*JsonReader::ParseDict(c.json), {}, {});
        EXPECT_EQ(r.IsResponseSuccess(), c.success) << c.json;
    }

    APIResponse r(*JsonReader::ParseDict(
                      R"({"status":"fail","action":3,"data":[1,2],"error":"errToken","errorLong":"x","token":true})"),
                  {}, {});
    EXPECT_EQ(r.Status, "fail");
    EXPECT_FALSE(r.Action);  // not a text
    EXPECT_TRUE(r.Data.IsList());
    EXPECT_EQ(r.Error, "errToken");
    EXPECT_EQ(r.ErrorDescription, "x");
    EXPECT_FALSE(r.Token);
    // A null dictionary is replaced by a usable one, so callers can read Dict without testing it
    // for null.
    APIResponse empty(JsonDict::Null(), {}, {});
    EXPECT_FALSE(empty.Dict.IsNull());
    EXPECT_TRUE(empty.Data.IsNull());
}

// A vehicle record is written as id, fires, distance: vehicle 2 with 3 fires and distance 4500
// becomes [2,3,4500].
TEST_F(APIManagerTest, ServiceStateStartsWithVehicleZeroAndSurvivesTheSaveDocument) {
    MakeGameData();
    EXPECT_EQ(gateway->Funds(), 500);
    EXPECT_EQ(JsonWriter::Write(gateway->Serialize()),
              R"({"funds":500,"fuel":0,"fires":0,"items":[],"vehicles":[[0,0,0]]})");

    gateway->SetFunds(1234);
    gateway->SetFuel(7);
    gateway->SetFires(3);
    // The repeated 712 and the unsorted order must both come back from the saved text.
    gateway->Items() = {712, 5, 712};
    // The record has to exist before GetLocalVehicle's result is used below.
    gateway->AddLocalVehicle(2);
    gateway->GetLocalVehicle(2)->SetFires(3);
    gateway->GetLocalVehicle(2)->SetDistance(4500);
    const std::string text = JsonWriter::Write(gateway->Serialize());

    ServiceState restored;
    restored.Deserialize(*JsonReader::ParseDict(text));
    EXPECT_EQ(JsonWriter::Write(restored.Serialize()), text);

    // "LS" without lists keeps the records and items; missing numbers read as 0.
    restored.Deserialize(*JsonReader::ParseDict(R"({"funds":9})"));
    EXPECT_EQ(JsonWriter::Write(restored.Serialize()),
              R"({"funds":9,"fuel":0,"fires":0,"items":[712,5,712],"vehicles":[[0,0,0],[2,3,4500]]})");
    // Elements of the wrong kind are skipped.
    restored.Deserialize(*JsonReader::ParseDict(R"({"items":[1,"2",3.5,4],"vehicles":[[7,1,2],5]})"));
    EXPECT_EQ(JsonWriter::Write(restored.Serialize()),
              R"({"funds":0,"fuel":0,"fires":0,"items":[1,4],"vehicles":[[7,1,2]]})");
}

TEST_F(APIManagerTest, BetaTracesHideSecrets) {
    MakeGameData();
    {
        LogCapture cap;
        Request("/introduce/");
        EXPECT_EQ(cap.Lines().size(), 0u);  // traces are for the beta only
    }
    // The fixture's TearDown resets this flag, so later tests start without traces.
    Globals::Beta = true;
    LogCapture cap;
    Request("/introduce/");
    Request("/sellvehicle/?token=abc&id=3");
    // Two lines for each request: one for sending, one for the outcome.
    ASSERT_EQ(cap.Lines().size(), 4u);
    // The size matches the length of the path, 11 characters here; the longer one below has 13 +
    // 10 + 5 = 28.
    EXPECT_EQ(cap.Lines()[0].text, "APIManagerLocal: /introduce/, send size=11");
    const std::string& recv = cap.Lines()[1].text;
    EXPECT_NE(recv.find("\"token\":\"***\""), std::string::npos) << recv;
    EXPECT_NE(recv.find("\"savekey\":\"***\""), std::string::npos) << recv;
    EXPECT_NE(recv.find("\"statserial\":\"***\""), std::string::npos) << recv;
    EXPECT_EQ(recv.find("\"token\":\"token\""), std::string::npos) << recv;
    EXPECT_NE(recv.find("\"funds\":500"), std::string::npos) << recv;
    // The size is that of the real answer.
    gateway->SetFunds(500);
    // Calling the service directly returns the unmasked text. Its length differs from that of the
    // masked text in the trace wherever a value is not three characters long.
    const std::string real = *gateway->ProcessLocal("/introduce/", JsonDict());
    EXPECT_EQ(recv.substr(0, recv.find(", data=")), "APIManager: recv size=" + std::to_string(real.size()));
    EXPECT_EQ(cap.Lines()[2].text, "APIManagerLocal: /sellvehicle/?token=***&id=3, send size=28");
    EXPECT_EQ(cap.Lines()[3].text, "APIManager: No response/sellvehicle/?token=***&id=3");
}

// Names match in full and in any letter case, and keep their spelling: "SaveKey" is masked,
// "tokens" is not. The whole value goes, be it a number, an object or an empty query value, and
// text that can't be parsed is replaced altogether.
TEST(APIManagerMaskTest, MasksSecretValuesAtAnyDepthAndInQueries) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case json[] = {
        {R"({"Token":"a","name":"b"})", R"({"Token":"***","name":"b"})"},
        {R"({"p":{"savekey":5,"x":[{"qv":"s"},{"uniqueid":"u"}]}})",
         R"({"p":{"savekey":"***","x":[{"qv":"***"},{"uniqueid":"***"}]}})"},
        {R"({"save":{"a":1},"serial":"x","qon":3})", R"({"save":"***","serial":"***","qon":"***"})"},
        {R"([{"token":"t"}])", R"([{"token":"***"}])"},
        {"not json", "***"},
    };
    for (const Case& c : json) EXPECT_EQ(APIManager::MaskSecrets(c.in), c.out) << c.in;
    const Case urls[] = {
        {"/fire/", "/fire/"},
        {"/x/?token=abc", "/x/?token=***"},
        {"/x/?a=1&SaveKey=k&b=2&qv=", "/x/?a=1&SaveKey=***&b=2&qv=***"},
        {"/x/?tokens=1", "/x/?tokens=1"},
    };
    for (const Case& c : urls) EXPECT_EQ(APIManager::MaskSecretsInUrl(c.in), c.out) << c.in;
}

TEST_F(APIManagerTest, TheGatewayAndItsPendingAnswersSurviveASceneLoad) {
    SceneLoader::Register("OtherScene", [](Scene&) {});
    MakeGameData();
    // Belongs to the old scene only; its absence later proves that the load took place.
    SceneObject::Create("SceneOnly");
    Engine::Frame(kDt);
    bool answered = false;
    ASSERT_TRUE(SceneLoader::Load("OtherScene"));
    gateway->SendRequest("/getsave/", JsonDict(), [&answered](const APIResponse&) { answered = true; });
    Engine::Frame(kDt);
    Engine::Frame(kDt);
    EXPECT_EQ(SceneObject::FindByName("SceneOnly"), nullptr);  // the scene did change
    EXPECT_TRUE(answered);
    EXPECT_EQ(APIManager::Instance(), gateway);
    JsonDict d;
    gateway->SendRequest("/getsave/", d);
    // The number is 1 because the request above took 0: an empty dictionary still counts, unlike a
    // call that passes none.
    EXPECT_EQ(d.Get("rc").AsInt(), 1);
}

TEST_F(APIManagerTest, WaitTimeRunsOnlyWhileAnAnswerIsPending) {
    MakeGameData();
    Engine::Frame(kDt);
    SceneObject* o = SceneObject::Create("Probe");
    auto* probe = o->AddComponent<WaitProbe>();
    probe->gateway = gateway;
    Engine::Frame(kDt);
    // Discards the reading taken while the probe was being set up, leaving one entry for each of
    // the three frames below.
    probe->seen.clear();
    // Sent between frames, answered at the end of the next one; the request sent from that
    // answer is pending through the frame after.
    gateway->SendRequest("/getsave/", JsonDict(),
                         [this](const APIResponse&) { gateway->SendRequest("/getsave/", JsonDict()); });
    EXPECT_EQ(gateway->WaitTime(), 0.0f);  // no time has passed yet
    for (int i = 0; i < 3; ++i) Engine::Frame(kDt);
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_NEAR(probe->seen[0], kDt, 1e-6f);
    // The wait starts afresh for the request sent from the answer: the second frame reads 1/60 s
    // again, not 2/60. By the third frame nothing is pending and it reads 0.
    EXPECT_NEAR(probe->seen[1], kDt, 1e-6f);
    EXPECT_EQ(probe->seen[2], 0.0f);
    EXPECT_EQ(gateway->WaitTime(), 0.0f);
}

TEST_F(APIManagerTest, StatsWithoutAStatsDictionaryChangeNothing) {
    MakeGameData();
    Engine::Frame(kDt);
    // The distance stands at the top level, not inside a stats dictionary, so the service still
    // answers "ok" but vehicle 0 keeps its distance of 0.
    EXPECT_EQ(Answer("/stats/", JsonDict{{"distance", 5}, {"vid", 0}}), R"({"status":"ok","statserial":"statserial"})");
    EXPECT_EQ(JsonWriter::Write(gateway->SerializeVehicles()), "[[0,0,0]]");
}
