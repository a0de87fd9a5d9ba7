#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "core/AdOffers.h"
#include "core/OfferNetworkAd.h"
#include "platform/engine/Log.h"

namespace {
using Outcome = LocalOfferAds::VideoOutcome;

// Game time of each frame in which the SDK was asked for something, read after every frame.
struct SdkCalls {
    std::vector<float> bannerLoads;
    std::vector<float> creditPolls;
};
}  // namespace

class OfferNetworkAdTest : public AdsTest {
protected:
    // Fixes the video settings so that tests here vary the offer settings alone.
    void Make(LocalOfferAds::Settings settings) {
        AdsTest::Make(VideoSettings(-1, VideoAds::Result::Failed), settings);
    }
    OfferNetworkAd& provider() { return ads->AdOffers(); }
    // Menu frames, noting when the SDK received a banner load or a credit request.
    void RunNoting(float seconds) {
        // Rounds to the nearest frame count, since a quotient falling just below a whole number
        // would lose a frame if cut off.
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            // The counters are read before the frame and compared after it, so a recorded time is
            // that of the frame in which the call happened. Several calls within one frame would
            // be noted once.
            const int loads = offers->BannerLoadCount(), polls = offers->CreditRequestCount();
            Engine::Frame(kDt);
            ads->Tick();
            if (offers->BannerLoadCount() > loads) calls.bannerLoads.push_back(Time::time);
            if (offers->CreditRequestCount() > polls) calls.creditPolls.push_back(Time::time);
        }
    }
    SdkCalls calls;
};

// Rewards that arrive while the video is open are added up and paid in one call at the close, so
// two of 10 give a single 20. Those arriving after the close are paid one by one, as 10 and 10.
TEST_F(OfferNetworkAdTest, ARewardIsPaidOnCloseOrAtOnceAfterIt) {
    struct Case {
        const char* name;
        bool rewardAfterClose;
        int rewardsPerVideo;
        std::vector<int> paid;
    };
    for (const Case& c :
         {Case{"reward then close", false, 1, {10}}, Case{"close then reward", true, 1, {10}},
          // Two rewards while the video is open: both are paid, at the close.
          Case{"two rewards while open", false, 2, {20}}, Case{"two rewards after close", true, 2, {10, 10}}}) {
        SCOPED_TRACE(c.name);
        auto s = OfferSettings(1);
        s.rewardAfterClose = c.rewardAfterClose;
        s.rewardsPerVideo = c.rewardsPerVideo;
        Make(s);
        ads->Initialize();
        // Gives the SDK time to have a video ready before one is shown.
        Run(1.1f);
        std::vector<int> paid;
        int failures = 0;
        provider().ShowVideo([&](const QVObject& amount) { paid.push_back(amount.As<int>(-1)); }, [&] { ++failures; });
        Run(0.1f);
        EXPECT_TRUE(provider().IsVideoOpen());
        EXPECT_TRUE(AudioListener::pause);
        Run(2.1f);
        EXPECT_FALSE(provider().IsVideoOpen());
        EXPECT_FALSE(AudioListener::pause);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(failures, 0);
        // Nothing may stay pending after payment, or a later close could pay it again.
        EXPECT_EQ(provider().PendingReward(), 0);
        offers->RemoveListener(&journal);
    }
}

// A skipped video calls neither callback, and a failed show calls the failure callback exactly
// once.
TEST_F(OfferNetworkAdTest, ACloseWithoutRewardPaysNothingAndAFailedShowCallsTheFailure) {
    for (Outcome outcome : {Outcome::Skipped, Outcome::Failed}) {
        SCOPED_TRACE(LocalOfferAds::OutcomeName(outcome));
        Make(OfferSettings(1, outcome));
        ads->Initialize();
        Run(1.1f);
        int paid = 0, failures = 0;
        provider().ShowVideo([&](const QVObject&) { ++paid; }, [&] { ++failures; });
        Run(2.2f);
        EXPECT_EQ(paid, 0);
        EXPECT_EQ(failures, outcome == Outcome::Failed ? 1 : 0);
        offers->RemoveListener(&journal);
    }
}

TEST_F(OfferNetworkAdTest, AvailabilityIsReportedWithTheWallFlag) {
    Make(OfferSettings(1));
    std::vector<std::pair<bool, bool>> reports;
    // Initialises the provider directly, to receive its reports. The first value says whether a
    // video is available and the second is the wall flag, which stays false.
    provider().Initialize("player", [&](const QVObject& arg) {
        ASSERT_EQ(arg.Count(), 2u);
        reports.emplace_back(arg.At(0).As<bool>(), arg.At(1).As<bool>(true));
    });
    EXPECT_EQ(offers->UserId(), "player");
    Run(1.1f);
    provider().ShowVideo(nullptr, nullptr);
    Run(4.5f);  // played, closed, and the next one loaded
    // The three reports are the first video loaded, that video used up by being shown, and the
    // next one loaded.
    EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}, {true, false}}));
    provider().UnInitialize();
    provider().ShowVideo(nullptr, nullptr);
    Run(4.5f);
    // After UnInitialize neither the show request nor the passing time adds a report.
    EXPECT_EQ(reports.size(), 3u);
}

// The SDK is set up with a wall and 50 credits on purpose: the provider must still report no wall
// and zero credits, and must not call the completion callback.
TEST_F(OfferNetworkAdTest, TheWallNeverBecomesReadyAndTheCreditsStayZero) {
    auto s = OfferSettings(1);
    s.offerwallAvailable = true;
    s.offerwallCredits = 50;
    Make(s);
    ads->Initialize();
    bool completed = false;
    provider().ShowWall([&](const QVObject&) { completed = true; });
    Run(10);
    EXPECT_FALSE(provider().IsWallReady());
    EXPECT_EQ(provider().GetTotalCredits(), 0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(provider().GetProviderId(), "on");
    EXPECT_FALSE(provider().GetDefaultUserId().empty());
}

// The base class can be used as it is: it accepts requests and drops them without calling back,
// not even the failure callback.
TEST_F(OfferNetworkAdTest, TheBaseProviderOffersNothing) {
    AdOffers none;
    bool called = false;
    none.Initialize("u", [&](const QVObject&) { called = true; });
    none.ShowVideo([&](const QVObject&) { called = true; }, [&] { called = true; });
    none.ShowWall([&](const QVObject&) { called = true; });
    EXPECT_FALSE(none.IsVideoReady());
    EXPECT_FALSE(none.IsWallReady());
    EXPECT_FALSE(none.IsInitialized());
    EXPECT_EQ(none.GetTotalCredits(), 0);
    EXPECT_EQ(none.GetProviderId(), "adxp");
    EXPECT_TRUE(none.GetDefaultUserId().empty());
    EXPECT_FALSE(called);
}

// Polls fall at about 0, 2, 6, 14 and 30 seconds after the start, so 31 seconds contain five of
// them, and the sixth would come some 32 seconds after the fifth.
TEST_F(OfferNetworkAdTest, CreditsArePolledAtTheFirstTickThenAfterDoublingDelays) {
    Make(OfferSettings(-1));
    RunNoting(1);
    EXPECT_TRUE(calls.creditPolls.empty());  // not before Initialize
    ads->Initialize();
    const float start = Time::time;
    RunNoting(31);
    // At least five entries are needed before the loop below may index up to the fifth.
    ASSERT_GE(calls.creditPolls.size(), 5u);
    EXPECT_NEAR(calls.creditPolls[0], start + kDt, 1e-3);
    const float gaps[] = {2, 4, 8, 16};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(calls.creditPolls[i + 1] - calls.creditPolls[i], gaps[i], 1.5f * kDt) << "poll " << i + 1;
    EXPECT_EQ(calls.creditPolls.size(), 5u);
    // The delay is doubled as soon as it has been used: the fifth poll sets a wait of 32 and
    // leaves 64 for the one after.
    EXPECT_EQ(provider().PollDelay(), 64);
}

TEST_F(OfferNetworkAdTest, ABannerLoadFollowsOneSecondAfterItIsWanted) {
    Make(OfferSettings(-1));
    ads->Initialize();
    Run(0.5f);
    const float asked = Time::time;
    ads->ShowBanner(true);
    RunNoting(2);
    ASSERT_EQ(calls.bannerLoads.size(), 1u);
    // The load comes strictly after the full second has passed, not on the moment itself.
    EXPECT_GT(calls.bannerLoads[0], asked + 1);
    EXPECT_LT(calls.bannerLoads[0], asked + 1 + 1.5f * kDt);  // at the next menu frame after it
    EXPECT_TRUE(provider().IsBannerAvailable());
    EXPECT_TRUE(offers->IsBannerShown());
    // Once loaded, hiding and showing go straight to the SDK.
    ads->ShowBanner(false);
    EXPECT_FALSE(offers->IsBannerShown());
    ads->ShowBanner(true);
    EXPECT_TRUE(offers->IsBannerShown());
    EXPECT_EQ(offers->BannerLoadCount(), 1);
}

// Each retry is timed from the reported failure, not from the load that failed. Waits of 1, 2 and
// 4 seconds follow the three failures, the fourth load succeeds, and the next delay would be 8.
TEST_F(OfferNetworkAdTest, FailedBannerLoadsAreRetriedAfterDoublingDelays) {
    auto s = OfferSettings(-1);
    s.bannerFailures = 3;
    Make(s);
    ads->Initialize();
    ads->ShowBanner(true);
    RunNoting(10);
    ASSERT_EQ(journal.bannerFailures.size(), 3u);
    ASSERT_EQ(calls.bannerLoads.size(), 4u);
    const float retries[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(calls.bannerLoads[i + 1] - journal.bannerFailures[i], retries[i], 1.5f * kDt) << "retry " << i + 1;
    EXPECT_EQ(journal.bannerLoads.size(), 1u);
    EXPECT_TRUE(offers->IsBannerShown());
    EXPECT_EQ(provider().LoadBannerDelay(), 8);

    // Unloading starts the back-off afresh.
    ads->UnloadBanner();
    EXPECT_FALSE(offers->IsBannerLoaded());
    EXPECT_FALSE(provider().IsBannerAvailable());
    EXPECT_EQ(provider().LoadBannerDelay(), 1);
    // A time of -1 means that no load is due.
    EXPECT_EQ(provider().LoadBannerTime(), -1);
    // Five seconds is well beyond the restarted one-second delay, so a load left over from before
    // would show up here.
    RunNoting(5);
    EXPECT_EQ(calls.bannerLoads.size(), 4u);  // no load is due until the banner is wanted again
}

// Hiding does not cancel a load that is due. The latest wish is remembered and applied when the
// banner arrives, so it ends up loaded but not shown.
TEST_F(OfferNetworkAdTest, ABannerNotWantedStaysHiddenWhenItLoads) {
    Make(OfferSettings(-1));
    ads->Initialize();
    ads->ShowBanner(false);  // nothing loaded: only noted
    EXPECT_EQ(offers->BannerLoadCount(), 0);
    ads->ShowBanner(true);
    ads->ShowBanner(false);  // the load is already due and still happens
    RunNoting(2);
    EXPECT_EQ(calls.bannerLoads.size(), 1u);
    EXPECT_TRUE(offers->IsBannerLoaded());
    EXPECT_FALSE(offers->IsBannerShown());
    EXPECT_FALSE(provider().IsBannerVisible());
}

// A banner asked for too early still gets its due time, but the load waits for initialisation. It
// is three seconds old by then and goes out within the first frames.
TEST_F(OfferNetworkAdTest, NothingIsLoadedOrPolledBeforeInitialisation) {
    Make(OfferSettings(-1));
    ads->ShowBanner(true);
    RunNoting(3);
    EXPECT_TRUE(calls.bannerLoads.empty());
    EXPECT_TRUE(calls.creditPolls.empty());
    ads->Initialize();
    RunNoting(0.1f);
    EXPECT_EQ(calls.bannerLoads.size(), 1u);  // the load that was due long ago
}

TEST_F(OfferNetworkAdTest, EverySdkEventAndBannerStepIsLogged) {
    Make(OfferSettings(1));
    // Created after Make, so lines written during the set-up do not count.
    LogCapture cap;
    ads->Initialize();
    ads->ShowBanner(true);
    // Long enough for the banner's one-second wait and for a video to become available, which the
    // show request below needs.
    Run(1.2f);
    ads->ShowRewardedVideo(nullptr);
    Run(2.2f);
    ads->UnloadBanner();
    // Looks only for the presence of each line; their order is not checked.
    for (const char* line :
         {"OfferNetworkAd: banner load due in 1 s", "OfferNetworkAd: load banner", "OfferNetworkAd: banner loaded",
          "OfferNetworkAd: rewarded video available", "OfferNetworkAd: rewarded video opened",
          "OfferNetworkAd: rewarded video started", "OfferNetworkAd: rewarded video ended",
          "OfferNetworkAd: rewarded 10 Coins for DefaultRewardedVideo", "OfferNetworkAd: rewarded video closed",
          "OfferNetworkAd: unload banner"})
        EXPECT_TRUE(cap.Contains(line)) << line;
}
