/*
 * Drives the adverts manager over two SDKs, a first one for interstitials and rewarded videos and
 * a provider that is preferred for rewarded videos, and checks the callbacks, the visible flag and
 * the pausing of the game. Most tests follow one path: Make builds the simulated SDKs and the
 * manager, Initialize starts them, Run moves time past the point where videos are ready, then a
 * show is requested and time runs on until it ends. The later tests use SDKs that answer inside
 * the show call, where the order in which the manager sets its flag matters.
 */
#include <memory>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace {
using Result = VideoAds::Result;
using Outcome = LocalOfferAds::VideoOutcome;

// What the game sees when an advert pauses the application: the in-game controller asks
// IsAdVisible then, so that the pause does not open its quit dialog.
class PauseProbe : public Behaviour {
public:
    // Not owned. It has to be set before the first pause arrives and must not be used once the
    // manager is replaced.
    AdsManager* ads = nullptr;
    std::vector<bool> visibleAtPause;
    std::vector<bool> audioPausedAtPause;
    void OnApplicationPause(bool paused) override {
        // Resuming is ignored, so the vectors get one entry per pause.
        if (!paused) return;
        visibleAtPause.push_back(ads->IsAdVisible());
        audioPausedAtPause.push_back(AudioListener::pause);
    }
};
}  // namespace

TEST_F(AdsTest, InitialisesBothSdksOnceWithTheConfiguredIds) {
    // Each turn builds fresh SDKs, so the counts of 1 below belong to the two Initialize calls of
    // that turn alone.
    for (bool beta : {false, true}) {
        SCOPED_TRACE(beta ? "beta" : "release");
        Globals::Beta = beta;
        Make(VideoSettings(1, Result::Finished), OfferSettings(1));
        LogCapture cap;
        ads->Initialize();
        ads->Initialize();
        EXPECT_TRUE(ads->IsInitialized());
        EXPECT_EQ(video->InitializeCount(), 1);
        EXPECT_EQ(video->GameId(), GameConfig::Current().adsVideoGameId);
        EXPECT_EQ(video->TestMode(), beta);
        EXPECT_EQ(offers->InitCount(), 1);
        EXPECT_EQ(offers->AppKey(), GameConfig::Current().adsOfferAppKey);
        EXPECT_EQ(offers->AdUnits(), (std::vector<std::string>{"rewardedvideo", "banner"}));
        // The provider's own advertiser id is passed back to it as the user id.
        EXPECT_EQ(offers->UserId(), offers->AdvertiserId());
        EXPECT_TRUE(ads->AdOffers().IsInitialized());
        EXPECT_TRUE(cap.Contains("AdsManager: video ads " + video->Version() + ", supported true, debug false"));
        offers->RemoveListener(&journal);
    }
}

TEST_F(AdsTest, AFirstSdkInitialisedElsewhereIsLeftAlone) {
    Make(VideoSettings(1, Result::Finished), OfferSettings(1));
    // The first SDK is already running under another id, so the manager must not start it again:
    // the count stays 1 and the id stays "other".
    video->Initialize("other", false);
    ads->Initialize();
    EXPECT_EQ(video->InitializeCount(), 1);
    EXPECT_EQ(video->GameId(), "other");
}

TEST_F(AdsTest, ReadinessComesFromEitherSdk) {
    struct Case {
        float offerReady, videoReady;
        bool rewarded, interstitial;
    };
    // Columns are offer, video, rewarded, interstitial. Either SDK can supply a rewarded video,
    // but the provider alone gives no interstitial, so the first case expects true and then false.
    for (const Case& c :
         {Case{1, -1, true, false}, Case{-1, 1, true, true}, Case{-1, -1, false, false}, Case{1, 1, true, true}}) {
        SCOPED_TRACE(testing::Message() << "offer " << c.offerReady << ", video " << c.videoReady);
        Make(VideoSettings(c.videoReady, Result::Finished), OfferSettings(c.offerReady));
        // Nothing is ready before Initialize, whatever the settings say.
        EXPECT_FALSE(ads->IsRewardedVideoReady());
        ads->Initialize();
        // Just past the ready time of 1 used in the cases; a negative time stays not ready however
        // long this runs.
        Run(1.1f);
        EXPECT_EQ(ads->IsRewardedVideoReady(), c.rewarded);
        EXPECT_EQ(ads->IsVideoReady(), c.interstitial);
        offers->RemoveListener(&journal);
    }
}

namespace {
struct RewardedCase {
    const char* name;
    float offerReady;  // < 0: the provider never has a video, so the first SDK plays
    Outcome offerOutcome;
    bool rewardAfterClose;
    // Matters only when the first SDK plays; offerOutcome and rewardAfterClose matter only when
    // the provider does.
    Result videoResult;
    int completions;
    bool visibleAfter;
};
// ctest lists cases by name rather than by their bytes.
void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }

class AdsRewarded : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {};
}  // namespace

// The flag goes up within the show call, while the callback has to wait for the reward.
TEST_P(AdsRewarded, RunsTheCallbackOnlyWhenTheRewardIsEarned) {
    const RewardedCase& c = GetParam();
    auto offerSettings = OfferSettings(c.offerReady, c.offerOutcome);
    offerSettings.rewardAfterClose = c.rewardAfterClose;
    Make(VideoSettings(1, c.videoResult), offerSettings);
    ads->Initialize();
    Run(1.1f);

    int completions = 0;
    ads->ShowRewardedVideo([&] { ++completions; });
    EXPECT_TRUE(ads->IsAdVisible());
    EXPECT_EQ(completions, 0);
    // Exactly one SDK is asked to play: the provider if it has a video, otherwise the first SDK.
    EXPECT_EQ(offers->VideoShowCount(), c.offerReady >= 0 ? 1 : 0);
    EXPECT_EQ(video->ShowCount(), c.offerReady >= 0 ? 0 : 1);
    Run(3);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(ads->IsAdVisible(), c.visibleAfter);
    // Sound and application must be running again in each case, even where the flag stays up.
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_FALSE(Engine::IsApplicationPaused());
}

// The SDK that should not play is given the opposite result where that tells them apart.
// ProviderRewarded sets the first SDK to Failed, so its one completion can only come from the
// provider; FirstSdkSkipped sets the provider to Rewarded, so a wrong route would show up as a
// completion.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdsRewarded,
    ::testing::Values(RewardedCase{"ProviderRewarded", 1, Outcome::Rewarded, false, Result::Failed, 1, false},
                      RewardedCase{"ProviderRewardedAfterClose", 1, Outcome::Rewarded, true, Result::Failed, 1, false},
                      // The provider reports nothing for a video closed without a reward, so the flag stays up.
                      RewardedCase{"ProviderSkipped", 1, Outcome::Skipped, false, Result::Failed, 0, true},
                      RewardedCase{"ProviderFailed", 1, Outcome::Failed, false, Result::Failed, 0, false},
                      RewardedCase{"FirstSdkFinished", -1, Outcome::Rewarded, false, Result::Finished, 1, false},
                      RewardedCase{"FirstSdkSkipped", -1, Outcome::Rewarded, false, Result::Skipped, 0, false},
                      RewardedCase{"FirstSdkFailed", -1, Outcome::Rewarded, false, Result::Failed, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With nothing ready the request still goes to the first SDK, which answers with a failure soon
// after. That answer takes the flag down again, and the callback does not run because no reward
// was earned.
TEST_F(AdsTest, NeitherSdkReadyFailsThroughTheFirstSdk) {
    Make(VideoSettings(-1, Result::Finished), OfferSettings(-1));
    ads->Initialize();
    Run(1.1f);
    int completions = 0;
    ads->ShowRewardedVideo([&] { ++completions; });
    EXPECT_TRUE(ads->IsAdVisible());
    Run(0.1f);
    EXPECT_FALSE(ads->IsAdVisible());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(video->ShowCount(), 1);
}

TEST_F(AdsTest, TheInterstitialCallbackRunsWhateverTheResult) {
    for (Result r : {Result::Finished, Result::Skipped, Result::Failed}) {
        SCOPED_TRACE(VideoAds::ResultName(r));
        // The third argument is the interstitial's result and the second the rewarded video's. The
        // second stays Finished, so only the interstitial varies.
        Make(VideoSettings(1, Result::Finished, r), OfferSettings(-1));
        ads->Initialize();
        Run(1.1f);
        ASSERT_TRUE(ads->IsVideoReady());
        int done = 0;
        ads->ShowVideo([&] { ++done; });
        EXPECT_TRUE(ads->IsAdVisible());
        Run(2.2f);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(ads->IsAdVisible());
        // Without a callback it only clears the flag.
        Run(1.1f);
        ads->ShowVideo(nullptr);
        Run(2.2f);
        EXPECT_FALSE(ads->IsAdVisible());
        offers->RemoveListener(&journal);
    }
}

// The second and third requests are dropped, not queued. If the last callback ran, interstitial
// would be 101 or 100 instead of 1. The provider has no video here, so the rewarded request would
// need the busy first SDK too.
TEST_F(AdsTest, NothingNewStartsWhileTheFirstSdkShows) {
    Make(VideoSettings(1, Result::Finished), OfferSettings(-1));
    ads->Initialize();
    Run(1.1f);
    int interstitial = 0, rewarded = 0;
    ads->ShowVideo([&] { ++interstitial; });
    ads->ShowRewardedVideo([&] { ++rewarded; });
    ads->ShowVideo([&] { interstitial += 100; });
    EXPECT_EQ(video->ShowCount(), 1);
    Run(2.2f);
    EXPECT_EQ(interstitial, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(ads->IsAdVisible());
}

// The flag has to be up before the pause reaches the game, otherwise the probe would record false.
// The test takes both routes, since each SDK pauses the game itself.
TEST_F(AdsTest, AnAdvertPausesTheGameWhileItIsVisible) {
    for (bool provider : {true, false}) {
        SCOPED_TRACE(provider ? "provider" : "first SDK");
        Make(VideoSettings(1, Result::Finished), OfferSettings(provider ? 1 : -1));
        auto* probe = SceneObject::Create("probe")->AddComponent<PauseProbe>();
        probe->ads = ads.get();
        ads->Initialize();
        Run(1.1f);
        ads->ShowRewardedVideo(nullptr);
        // Stops in the middle of the video, while the sound is still off; the next 1.2 go past its
        // end.
        Run(1);
        EXPECT_TRUE(AudioListener::pause);
        Run(1.2f);
        EXPECT_FALSE(AudioListener::pause);
        // Comparing the whole vector also proves that there was exactly one pause.
        EXPECT_EQ(probe->visibleAtPause, std::vector<bool>{true});
        offers->RemoveListener(&journal);
        // The probe points at this turn's manager, so it is removed before the next Make replaces
        // that manager.
        SceneObject::DestroyImmediate(&probe->sceneObject());
    }
}

// A pause before Initialize is dropped and not replayed later. The final count of 2 is the one
// pause and one resume sent afterwards.
TEST_F(AdsTest, PauseIsForwardedOnceTheProviderIsInitialised) {
    Make(VideoSettings(1, Result::Finished), OfferSettings(1));
    ads->OnPause(true);
    EXPECT_EQ(offers->PauseCount(), 0);
    ads->Initialize();
    ads->OnPause(true);
    EXPECT_TRUE(offers->IsPaused());
    ads->OnPause(false);
    EXPECT_FALSE(offers->IsPaused());
    EXPECT_EQ(offers->PauseCount(), 2);
}

// The rewarded request goes to the provider and the interstitial to the first SDK, so the late
// answers of both are covered. Their callbacks must not touch the destroyed manager or run the
// game's completion.
TEST_F(AdsTest, AManagerGoneBeforeItsVideoEndsIsNotCalled) {
    Make(VideoSettings(1, Result::Finished), OfferSettings(1));
    ads->Initialize();
    Run(1.1f);
    int completions = 0;
    ads->ShowRewardedVideo([&] { ++completions; });
    ads->ShowVideo([&] { ++completions; });
    ads.reset();
    for (int i = 0; i < 200; ++i) Engine::Frame(kDt);
    EXPECT_EQ(completions, 0);
}

// --- A provider that answers inside the show call ------------------------------------------

namespace {
// The first SDK, answering every show at once.
class InstantVideoAds : public VideoAds {
public:
    Result result = Result::Finished;
    bool IsInitialized() const override { return true; }
    void Initialize(std::string_view, bool) override {}
    std::string Version() const override { return "instant"; }
    bool IsSupported() const override { return true; }
    bool IsDebugMode() const override { return false; }
    bool IsReady(std::string_view) const override { return true; }
    // Stays false because a show is over before Show returns, so it does not block the next one.
    bool IsShowing() const override { return false; }
    // Runs the manager's callback while the manager is still inside its own show method.
    void Show(std::string_view, ResultCallback onResult) override { onResult(result); }
};

// The second SDK, with a video at once and every show answered inside the call.
class InstantOfferAds : public OfferAds {
public:
    bool fail = false;
    void SetUserId(std::string_view) override {}
    // Availability is announced during Init, so the manager's listener must already be attached to
    // hear it.
    void Init(std::string_view, const std::vector<std::string>&) override {
        Raise([](Listener& l) { l.OnRewardedVideoAvailabilityChanged(true); });
    }
    std::string AdvertiserId() const override { return "instant"; }
    void ShowRewardedVideo(std::string_view placement) override {
        // A failure is the only event of its show: no opening and no closing follow it.
        if (fail) return Raise([](Listener& l) { l.OnRewardedVideoShowFailed("no fill"); });
        Raise([](Listener& l) { l.OnRewardedVideoOpened(); });
        // The captured placement is only a view, valid during this call; the listener is handed a
        // string made from it.
        Raise([&](Listener& l) { l.OnRewardedVideoRewarded(std::string(placement), "Coins", 5); });
        Raise([](Listener& l) { l.OnRewardedVideoClosed(); });
    }
    void LoadBanner(BannerSize, BannerPosition) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void OnPause(bool) override {}
    void RequestOfferwallCredits() override {}
    void ShowOfferwall() override {}
};

struct InstantCase {
    const char* name;
    bool provider;  // the provider has the video (else the first SDK plays)
    bool fail;
    int completions;
};
// ctest lists cases by name rather than by their bytes.
void PrintTo(const InstantCase& c, std::ostream* os) { *os << c.name; }
class AdsInstant : public AdsTest, public ::testing::WithParamInterface<InstantCase> {};
}  // namespace

// The flag is raised before the show call, so an answer inside the call leaves it down.
TEST_P(AdsInstant, AnAnswerInsideTheShowCallLeavesTheFlagDown) {
    const InstantCase& c = GetParam();
    auto instantVideo = std::make_shared<InstantVideoAds>();
    instantVideo->result = c.fail ? Result::Failed : Result::Finished;
    auto instantOffers = std::make_shared<InstantOfferAds>();
    instantOffers->fail = c.fail;
    AdsManager manager(instantVideo, instantOffers);
    // Left uninitialised, the provider never announces a video, which sends the request to the
    // first SDK. That one reports itself initialised and ready from the start.
    if (c.provider) manager.Initialize();
    // Confirms the route before the show, so a case cannot pass by way of the wrong SDK.
    ASSERT_EQ(manager.AdOffers().IsVideoReady(), c.provider);
    int completions = 0;
    manager.ShowRewardedVideo([&] { ++completions; });
    // If the manager raised the flag after the show call, it would undo the clearing done by the
    // answer, and the flag would stay up with no advert showing.
    EXPECT_FALSE(manager.IsAdVisible());
    EXPECT_EQ(completions, c.completions);
}

// A reward and a failure for each route: both have to lower the flag, but only the reward
// completes.
INSTANTIATE_TEST_SUITE_P(Answers, AdsInstant,
                         ::testing::Values(InstantCase{"ProviderRewards", true, false, 1},
                                           InstantCase{"ProviderFails", true, true, 0},
                                           InstantCase{"FirstSdkFinishes", false, false, 1},
                                           InstantCase{"FirstSdkFails", false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AnInterstitialAnsweredInsideTheShowCallLeavesTheFlagDown) {
    // No Initialize is needed, as this first SDK is ready from the start and interstitials do not
    // use the provider.
    AdsManager manager(std::make_shared<InstantVideoAds>(), std::make_shared<InstantOfferAds>());
    int done = 0;
    manager.ShowVideo([&] { ++done; });
    EXPECT_FALSE(manager.IsAdVisible());
    EXPECT_EQ(done, 1);
}
