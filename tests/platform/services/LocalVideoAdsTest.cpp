/*
 * Follows the local video-ads emulation from Initialize through readiness and Show to the result
 * callback, along with the pauses it causes. One parameterised test runs finished, skipped, failed
 * and never-ready videos over the same timeline; shorter tests cover refused shows, a stopped game
 * clock, an engine reset and the settings. Tests usually build the ads from OnePlacement,
 * initialise them, wait until the placement is ready and then show it. Audio pauses are read from
 * the fixture's audioPauses, application pauses from a component in the scene.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/json/JsonReader.h"
#include "platform/services/LocalVideoAds.h"

namespace {
using Result = VideoAds::Result;

// Records the application pauses that reach the game's components.
class PauseWatcher : public Behaviour {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

LocalVideoAds::Settings OnePlacement(float readyAfter, float playSeconds, Result result, float reloadAfter = 1) {
    LocalVideoAds::Settings s;
    // Default settings already hold a "rewardedVideo"; without this the list would have two
    // entries of that id.
    s.placements.clear();
    LocalVideoAds::Placement p;
    p.id = "rewardedVideo";
    p.readyAfter = readyAfter;
    p.playSeconds = playSeconds;
    p.result = result;
    p.reloadAfter = reloadAfter;
    s.placements.push_back(p);
    return s;
}

struct OutcomeCase {
    const char* name;
    float readyAfter;
    Result configured;
    // Kept apart from the reported result, because a show that cannot play reports a failure
    // without pausing anything.
    bool plays;  // the video runs (audio and application paused meanwhile)
    Result reported;
};
// ctest lists cases by name rather than by their bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class LocalVideoAdsOutcome : public ServicesTest, public ::testing::WithParamInterface<OutcomeCase> {};
}  // namespace

using LocalVideoAdsTest = ServicesTest;

TEST_P(LocalVideoAdsOutcome, ReportsItsResultInALaterFrame) {
    const OutcomeCase& c = GetParam();
    LocalVideoAds ads(OnePlacement(c.readyAfter, 2.0f, c.configured));
    // Created before the show, so that it would see the pause as well as the resume.
    auto* watcher = SceneObject::Create("watcher")->AddComponent<PauseWatcher>();
    ads.Initialize("1234567", true);
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    RunFor(1.1f);
    EXPECT_EQ(ads.IsReady("rewardedVideo"), c.readyAfter >= 0);

    std::vector<Result> results;
    ads.Show("rewardedVideo", [&](Result r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());  // never inside the call
    // The video counts as showing within the call itself, although its result has to wait.
    EXPECT_EQ(ads.IsShowing(), c.plays);
    if (c.plays) {
        EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    }

    Frames(1);
    // A video that plays stays silent for this frame and another 1.9 s, then reports within the
    // next 0.2 s, around its play time of 2 s. The other cases have their answer after the single
    // frame.
    if (c.plays) {
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(ServiceAudio::Paused());
        EXPECT_TRUE(Engine::IsApplicationPaused());
        RunFor(1.9f);
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(ads.IsShowing());
        RunFor(0.2f);
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.reported);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_FALSE(ServiceAudio::Paused());
    EXPECT_FALSE(Engine::IsApplicationPaused());
    // Expects exactly one pause and one resume for a video that played, and for the others no call
    // at all, not even a needless resume.
    const std::vector<bool> pauses = c.plays ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(audioPauses, pauses);
    EXPECT_EQ(watcher->pauses, pauses);

    // A video that played is followed by the next one after the reload time.
    RunFor(1.1f);
    EXPECT_EQ(ads.IsReady("rewardedVideo"), c.readyAfter >= 0);
    // Leaves time for a repeated or late callback, which would raise the count above 1.
    RunFor(10);
    EXPECT_EQ(results.size(), 1u);
}

// "NeverReady" is configured to finish and still reports a failure: the configured result matters
// only once a video is there to show.
INSTANTIATE_TEST_SUITE_P(Outcomes, LocalVideoAdsOutcome,
                         ::testing::Values(OutcomeCase{"Finished", 1, Result::Finished, true, Result::Finished},
                                           OutcomeCase{"Skipped", 1, Result::Skipped, true, Result::Skipped},
                                           OutcomeCase{"Failed", 1, Result::Failed, false, Result::Failed},
                                           OutcomeCase{"NeverReady", -1, Result::Finished, false, Result::Failed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalVideoAdsTest, ShowFailsInTheNextFrameWhenItCannotPlay) {
    LocalVideoAds ads(OnePlacement(0, 2.0f, Result::Finished));
    std::vector<std::string> journal;
    // The returned callback outlives this call, so it holds its own copy of the name; the journal
    // belongs to the test and is held by reference.
    auto note = [&](std::string who) {
        return [&journal, who](Result r) { journal.push_back(who + ":" + VideoAds::ResultName(r)); };
    };

    ads.Show("rewardedVideo", note("uninitialised"));
    Frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"uninitialised:failed"});

    ads.Initialize("1", false);
    // Even a ready time of 0 is given one frame before the first show.
    Frames(1);
    ads.Show("unknown", note("unknown"));
    ads.Show("rewardedVideo", note("first"));
    ads.Show("rewardedVideo", note("second"));  // another advert is showing
    EXPECT_EQ(journal.size(), 1u);
    Frames(1);
    // Both refusals arrive in this frame, in call order, while "first" plays for 2 s and reports
    // last.
    EXPECT_EQ(journal, (std::vector<std::string>{"uninitialised:failed", "unknown:failed", "second:failed"}));
    RunFor(2.1f);
    EXPECT_EQ(journal.back(), "first:finished");
    // Every show counts, whether refused or played: uninitialised, unknown, first and second.
    EXPECT_EQ(ads.ShowCount(), 4);
}

TEST_F(LocalVideoAdsTest, PlaysOnWhileTheGameClockIsStopped) {
    LocalVideoAds ads(OnePlacement(0.5f, 2.0f, Result::Finished));
    // Set before Initialize, so the wait for readiness and the play time both have to run without
    // the scaled clock.
    Time::timeScale = 0;
    ads.Initialize("1", false);
    RunFor(0.6f);
    // Stays empty until the callback runs, so a missing answer cannot pass for a result.
    std::optional<Result> result;
    ads.Show("rewardedVideo", [&](Result r) { result = r; });
    RunFor(2.2f);
    EXPECT_EQ(result, Result::Finished);
}

TEST_F(LocalVideoAdsTest, LeavesAnApplicationPausedThatWasPausedBefore) {
    LocalVideoAds ads(OnePlacement(0, 1.0f, Result::Finished));
    ads.Initialize("1", false);
    Frames(1);
    // This pause was there before the video. The ads may take back just a pause they made
    // themselves, so the application is still paused at the end.
    Engine::SetApplicationPaused(true);
    bool done = false;
    ads.Show("rewardedVideo", [&](Result) { done = true; });
    RunFor(1.2f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Engine::IsApplicationPaused());
}

TEST_F(LocalVideoAdsTest, CanLeaveTheApplicationRunning) {
    auto settings = OnePlacement(0, 1.0f, Result::Finished);
    settings.pausesApplication = false;
    LocalVideoAds ads(settings);
    auto* watcher = SceneObject::Create("watcher")->AddComponent<PauseWatcher>();
    ads.Initialize("1", false);
    Frames(1);
    ads.Show("rewardedVideo", nullptr);  // a show without a callback is fine too
    RunFor(1.2f);
    EXPECT_TRUE(watcher->pauses.empty());
    // The setting covers the application alone; audio is still paused and resumed around the
    // video.
    EXPECT_EQ(audioPauses, (std::vector<bool>{true, false}));
}

TEST_F(LocalVideoAdsTest, InitialisesOnce) {
    LocalVideoAds ads;
    LogCapture cap;
    ads.Initialize("42", true);
    // Counted and logged, but its game id and test mode do not replace those of the first call.
    ads.Initialize("43", false);
    EXPECT_EQ(ads.InitializeCount(), 2);
    EXPECT_EQ(ads.GameId(), "42");
    EXPECT_TRUE(ads.TestMode());
    EXPECT_TRUE(cap.Contains("LocalVideoAds: already initialised"));
    EXPECT_TRUE(ads.IsSupported());
    EXPECT_FALSE(ads.Version().empty());
}

TEST_F(LocalVideoAdsTest, DefaultPlacementsAreTheGamesTwo) {
    LocalVideoAds ads;
    ads.Initialize("1", false);
    RunFor(1.1f);
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));
    EXPECT_TRUE(ads.IsReady("video"));
    // Placement ids are matched with regard to case.
    EXPECT_FALSE(ads.IsReady("Video"));
}

TEST_F(LocalVideoAdsTest, ResetInTheMiddleOfAVideoReturnsToReady) {
    LocalVideoAds ads(OnePlacement(0.5f, 5.0f, Result::Finished));
    ads.Initialize("1", false);
    RunFor(0.6f);
    bool called = false;
    ads.Show("rewardedVideo", [&](Result) { called = true; });
    Frames(2);
    ASSERT_TRUE(ServiceAudio::Paused());
    // Ends the video without a result: audio resumes at once, and the placement waits its 0.5 s
    // again without another Initialize.
    Engine::Reset();
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_FALSE(ServiceAudio::Paused());
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    RunFor(0.6f);
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));
    // Outlasts the 5 s of the dropped video, so an event left over from it would call back by now.
    RunFor(6);
    EXPECT_FALSE(called);
}

TEST_F(LocalVideoAdsTest, SettingsComeFromADictionary) {
    auto dict = JsonReader::ParseDict(R"({"version": "9.9", "debugMode": true, "pausesApplication": false,
        "placements": {"video": {"readyAfter": -1, "result": "Skipped"},
                       "bonus": {"playSeconds": 7, "result": "failed"},
                       "broken": {"result": "maybe", "readyAfter": "soon"}}})");
    ASSERT_TRUE(dict);
    LogCapture cap;
    const auto s = LocalVideoAds::Settings::FromJson(*dict);
    EXPECT_EQ(s.version, "9.9");
    EXPECT_TRUE(s.debugMode);
    EXPECT_FALSE(s.pausesApplication);
    // The two default placements come first, and the entries of the dictionary are laid over them.
    // "video" changes its default in place, while "bonus" and "broken" are added behind: 2 + 2 =
    // 4.
    ASSERT_EQ(s.placements.size(), 4u);
    EXPECT_EQ(s.placements[0].id, "rewardedVideo");
    EXPECT_EQ(s.placements[0].result, Result::Finished);
    EXPECT_EQ(s.placements[1].id, "video");
    EXPECT_EQ(s.placements[1].readyAfter, -1);
    EXPECT_EQ(s.placements[1].result, Result::Skipped);
    EXPECT_EQ(s.placements[2].id, "bonus");
    EXPECT_EQ(s.placements[2].playSeconds, 7);
    EXPECT_EQ(s.placements[2].result, Result::Failed);
    // "broken" is kept as a placement although neither of its values can be used; "maybe" leaves
    // the result at Finished and "soon" leaves the ready time at 1.
    EXPECT_EQ(s.placements[3].result, Result::Finished);
    EXPECT_EQ(s.placements[3].readyAfter, 1);
    EXPECT_TRUE(cap.Contains("LocalVideoAds: setting \"result\""));
    EXPECT_TRUE(cap.Contains("LocalVideoAds: setting \"readyAfter\""));
}

TEST_F(LocalVideoAdsTest, CurrentIsTheInstalledSdk) {
    auto mine = std::make_shared<LocalVideoAds>();
    VideoAds::Install(mine);
    EXPECT_EQ(VideoAds::Current(), mine);
    VideoAds::Install(nullptr);
    auto fallback = VideoAds::Current();
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fallback, mine);
    // Asking again gives the same object, so the fallback is kept once it has been made.
    EXPECT_EQ(VideoAds::Current(), fallback);
    VideoAds::Install(nullptr);
}
