/*
 * Drives the local games services through sign-in, achievement calls, settings read from JSON and
 * an engine reset, and checks both the answers and the stored records. A test makes its calls,
 * steps frames with RunFor or Frames, and then looks at what the callbacks collected. Achievement
 * calls are refused while signed out, so the cases that expect them to work go through the
 * fixture's SignIn first. The last case covers the shared current service, which Install replaces.
 */
#include <memory>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/services/GamesServicesLocal.h"

namespace {
using Status = GamesServices::Status;

// Two records cover both kinds: "first" has no steps, "ten" counts up to a total of 10. Keep their
// order, since a loaded list is read by index and seen[1] is expected to be "ten".
GamesServicesLocal::Settings WithAchievements() {
    GamesServicesLocal::Settings s;
    s.achievements = {{"first", "First", false, 0, 0, false}, {"ten", "Ten", true, 0, 10, false}};
    return s;
}
}  // namespace

class GamesServicesLocalTest : public ServicesTest {
protected:
    // Signs in and waits for the answer.
    static void SignIn(GamesServicesLocal& gs) {
        gs.SignIn({});
        // The wait follows the service's own setting plus a margin, so it still fits when a test
        // changes the sign-in time.
        RunFor(gs.GetSettings().signInSeconds + 0.05f);
        // ASSERT_TRUE needs a function that returns void, so this helper cannot hand back a
        // result.
        ASSERT_TRUE(gs.IsSignedIn());
    }
};

TEST_F(GamesServicesLocalTest, SignInAnswersInALaterFrameWithTheConfiguredResult) {
    for (bool succeeds : {true, false}) {
        GamesServicesLocal::Settings s;
        s.signInSucceeds = succeeds;
        s.signInSeconds = 0;
        GamesServicesLocal gs(s);
        // A list rather than a flag, so that a callback that ran twice would show.
        std::vector<bool> results;
        gs.SignIn([&results](bool signedIn) { results.push_back(signedIn); });
        EXPECT_TRUE(results.empty());
        EXPECT_FALSE(gs.IsSignedIn());
        Frames(1);
        EXPECT_EQ(results, std::vector<bool>{succeeds});
        EXPECT_EQ(gs.IsSignedIn(), succeeds);
        // Signing out takes effect at once, with no frame in between. After a refused sign-in the
        // state simply stays signed out.
        gs.SignOut();
        EXPECT_FALSE(gs.IsSignedIn());
    }
}

TEST_F(GamesServicesLocalTest, CallsWhileSignedOutChangeNothing) {
    GamesServicesLocal gs(WithAchievements());
    std::vector<Status> statuses;
    auto record = [&statuses](Status s) { statuses.push_back(s); };
    // Starts at a value other than 0, so the 0 expected below proves that the callback ran and got
    // an empty list.
    std::size_t loaded = 99;
    gs.UnlockAchievement("first", record);
    gs.IncrementAchievement("ten", 3, record);
    gs.LoadAchievements([&](Status s, const std::vector<GamesServicesAchievement>& list) {
        statuses.push_back(s);
        loaded = list.size();
    });
    EXPECT_TRUE(statuses.empty());  // never inside the call
    RunFor(0.2f);
    EXPECT_EQ(statuses, std::vector<Status>(3, Status::NotSignedIn));
    EXPECT_EQ(loaded, 0u);
    // Find works while signed out, so it can show that the refused calls left both records as
    // configured.
    EXPECT_FALSE(gs.Find("first")->unlocked);
    EXPECT_EQ(gs.Find("ten")->currentSteps, 0);
}

TEST_F(GamesServicesLocalTest, StepsUnlocksAndLoadsFollowTheOrderOfTheCalls) {
    GamesServicesLocal gs(WithAchievements());
    SignIn(gs);
    // The rows run in order against one service, so each builds on those before it: "ten" gets 4
    // steps, the unlock lifts it to its total of 10, and the increment by -1 fails and leaves it
    // there.
    struct Call {
        const char* id;
        int steps;  // 0: unlock
        Status status;
        int stepsAfter;
        bool unlockedAfter;
    };
    const Call calls[] = {
        {"ten", 4, Status::Success, 4, false},     {"ten", 0, Status::Success, 10, true},
        {"first", 2, Status::Failed, 0, false},  // not incremental
        {"first", 0, Status::Success, 0, true},    {"ten", -1, Status::Failed, 10, true},
        {"new", 0, Status::Success, 0, true},  // unknown ids are accepted
        {"counter", 7, Status::Success, 7, false},
    };
    for (const Call& c : calls) {
        std::vector<Status> got;
        if (c.steps == 0)
            gs.UnlockAchievement(c.id, [&got](Status s) { got.push_back(s); });
        else
            gs.IncrementAchievement(c.id, c.steps, [&got](Status s) { got.push_back(s); });
        RunFor(0.15f);
        EXPECT_EQ(got, std::vector<Status>{c.status}) << c.id << " " << c.steps;
        const GamesServicesAchievement* r = gs.Find(c.id);
        // The pointer is read below, so a missing record has to end the test here. "new" and
        // "counter" are not in the settings; their own calls create them.
        ASSERT_NE(r, nullptr) << c.id;
        EXPECT_EQ(r->currentSteps, c.stepsAfter) << c.id;
        EXPECT_EQ(r->unlocked, c.unlockedAfter) << c.id;
    }

    // Steps stop at the total, which unlocks; a load made after an increment sees it.
    GamesServicesLocal capped(WithAchievements());
    SignIn(capped);
    capped.IncrementAchievement("ten", 25, {});
    std::vector<GamesServicesAchievement> seen;
    // The list arrives by reference, so it is copied for the checks made after the callback has
    // returned.
    capped.LoadAchievements([&seen](Status, const std::vector<GamesServicesAchievement>& list) { seen = list; });
    RunFor(0.15f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].currentSteps, 10);
    EXPECT_TRUE(seen[1].unlocked);
}

TEST_F(GamesServicesLocalTest, SettingsCanRefuseUnknownIdsAndFailTheLoad) {
    // "a" has no flag for being incremental; giving it a total is enough. Its 9 current steps are
    // cut to the total of 3.
    GamesServicesLocal::Settings s = GamesServicesLocal::Settings::FromJson(*JsonReader::ParseDict(
        R"({"acceptUnknownIds": false, "loadFails": true, "answerSeconds": 0.5,)"
        R"( "achievements": {"a": {"totalSteps": 3, "currentSteps": 9}, "b": {"unlocked": true}}})"));
    ASSERT_EQ(s.achievements.size(), 2u);
    EXPECT_TRUE(s.achievements[0].incremental);
    EXPECT_EQ(s.achievements[0].currentSteps, 3);  // kept within the total
    EXPECT_TRUE(s.achievements[1].unlocked);
    GamesServicesLocal gs(s);
    SignIn(gs);
    std::vector<Status> got;
    gs.UnlockAchievement("zzz", [&got](Status st) { got.push_back(st); });
    gs.LoadAchievements([&got](Status st, const std::vector<GamesServicesAchievement>&) { got.push_back(st); });
    RunFor(0.4f);
    EXPECT_TRUE(got.empty());  // 0.5 s to answer
    RunFor(0.2f);
    // The two failures have different causes: the unlock names a refused id, the load is told to
    // fail.
    EXPECT_EQ(got, (std::vector<Status>{Status::Failed, Status::Failed}));
    EXPECT_EQ(gs.Find("zzz"), nullptr);
}

TEST_F(GamesServicesLocalTest, EngineResetReturnsToTheFirstState) {
    GamesServicesLocal gs(WithAchievements());
    SignIn(gs);
    bool answered = false;
    gs.UnlockAchievement("first", {});
    RunFor(0.2f);
    // Still unanswered when the reset comes, while the unlock before it has had 0.2 s to finish.
    // The reset thus has a stored change to undo and a pending answer to drop.
    gs.UnlockAchievement("ten", [&answered](Status) { answered = true; });
    Engine::Reset();
    RunFor(0.5f);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(gs.IsSignedIn());
    EXPECT_FALSE(gs.Find("first")->unlocked);
    EXPECT_EQ(gs.UnlockCount(), 0);
}

TEST_F(GamesServicesLocalTest, DebugLogOnlyWhenAskedFor) {
    GamesServicesLocal gs(WithAchievements());
    SignIn(gs);
    for (bool on : {false, true}) {
        gs.SetDebugLog(on);
        LogCapture cap;
        // Debug messages pass the log level in both rounds, so SetDebugLog alone makes the
        // difference.
        Log::SetLevel(LogLevel::Debug);
        // The second round unlocks the same id again, and that still counts as a success.
        gs.UnlockAchievement("first", {});
        RunFor(0.15f);
        EXPECT_EQ(cap.Contains("GamesServicesLocal: unlock first: success"), on);
    }
}

TEST_F(GamesServicesLocalTest, TheDefaultIsALocalEmulationUntilAnotherIsInstalled) {
    std::shared_ptr<GamesServices> first = GamesServices::Current();
    EXPECT_NE(dynamic_cast<GamesServicesLocal*>(first.get()), nullptr);
    EXPECT_EQ(GamesServices::Current(), first);
    auto other = std::make_shared<GamesServicesLocal>();
    GamesServices::Install(other);
    EXPECT_EQ(GamesServices::Current(), other);
    // Installing null takes the service out again, so it does not stay current for later tests.
    GamesServices::Install(nullptr);
    EXPECT_NE(GamesServices::Current(), other);
    EXPECT_STREQ(GamesServices::StatusName(Status::NotSignedIn), "not signed in");
}
