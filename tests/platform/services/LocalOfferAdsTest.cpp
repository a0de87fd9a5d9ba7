/*
 * Runs the local offer-ads emulation through videos, banners and the offer wall and compares its
 * callbacks with lists of expected words. A Journal listener turns each callback into a text, so
 * one comparison checks which events came, in what order and how often. The fixture owns the ads
 * object and registers the journal; a test calls Make, then usually Init, steps frames and empties
 * the journal with Take between phases. The video outcomes share one test body fed from a table,
 * and single tests cover ad units, listeners, resets and settings.
 */
#include <memory>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/services/LocalOfferAds.h"

namespace {
using Outcome = LocalOfferAds::VideoOutcome;

// Writes every event it hears as a short word.
class Journal : public OfferAds::Listener {
public:
    std::vector<std::string> events;
    // Hands out the events and leaves an empty list behind, so each Take covers just what came
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    void OnRewardedVideoOpened() override { events.push_back("opened"); }
    void OnRewardedVideoClosed() override { events.push_back("closed"); }
    void OnRewardedVideoAvailabilityChanged(bool available) override {
        events.push_back(available ? "available" : "unavailable");
    }
    void OnRewardedVideoStarted() override { events.push_back("started"); }
    void OnRewardedVideoEnded() override { events.push_back("ended"); }
    void OnRewardedVideoRewarded(const std::string& placement, const std::string& name, int amount) override {
        events.push_back("rewarded " + placement + " " + name + " " + std::to_string(amount));
    }
    void OnRewardedVideoShowFailed(const std::string& error) override { events.push_back("failed: " + error); }
    void OnBannerLoaded() override { events.push_back("banner loaded"); }
    void OnBannerLoadFailed(const std::string& error) override { events.push_back("banner failed: " + error); }
    void OnOfferwallAvailable(bool available) override { events.push_back(available ? "wall" : "no wall"); }
    void OnOfferwallOpened() override { events.push_back("wall opened"); }
    void OnOfferwallClosed() override { events.push_back("wall closed"); }
    void OnOfferwallShowFailed(const std::string& error) override { events.push_back("wall failed: " + error); }
    void OnOfferwallCredits(int credits, int total) override {
        // New credits stand before the running total: a second grant of 5 reads "credits 5/10".
        events.push_back("credits " + std::to_string(credits) + "/" + std::to_string(total));
    }
};

// Leaves out "offerwall", so that Init adds no wall event to the lists the video tests compare.
const std::vector<std::string> kUnits{"rewardedvideo", "banner"};

class LocalOfferAdsTest : public ServicesTest {
protected:
    // The settings go in at construction, so a test fills them in before this call. The journal is
    // registered before the test can call Init, so it misses nothing.
    void Make(LocalOfferAds::Settings settings = {}) {
        ads = std::make_unique<LocalOfferAds>(std::move(settings));
        ads->AddListener(&journal);
    }
    void TearDown() override {
        // The journal is declared after the ads and would be destroyed before them, so it is taken
        // off while both exist. A test that never called Make has no ads, hence the check.
        if (ads) ads->RemoveListener(&journal);
        ads.reset();
        ServicesTest::TearDown();
    }
    std::unique_ptr<LocalOfferAds> ads;
    Journal journal;
};

// One row of the outcome table. Both lists are compared as a whole, so an extra, missing or
// misplaced event fails the case.
struct VideoCase {
    const char* name;
    // Seconds from Init until a video is available; a negative value means that none ever is.
    float readyAfter;
    Outcome outcome;
    // Moves the reward behind "closed" instead of between "ended" and "closed".
    bool rewardAfterClose;
    int rewardsPerVideo;
    std::vector<std::string> atShow;  // the frame after the show
    std::vector<std::string> atEnd;   // the frames after the play time
};
// ctest lists cases by name rather than by their bytes.
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class LocalOfferAdsVideo : public LocalOfferAdsTest, public ::testing::WithParamInterface<VideoCase> {};

// The name and amount are the defaults of the settings, which the cases leave alone; the placement
// is the one passed to the show.
const std::string kReward = "rewarded DefaultRewardedVideo Coins 10";
// Doubles as the mark of a video that plays: the test compares a case's atShow with this list.
const std::vector<std::string> kOpen{"opened", "unavailable", "started"};
}  // namespace

TEST_P(LocalOfferAdsVideo, ShowsInTheOrderTheSdkReports) {
    const VideoCase& c = GetParam();
    LocalOfferAds::Settings s;
    s.videoReadyAfter = c.readyAfter;
    s.videoPlaySeconds = 3;
    s.videoOutcome = c.outcome;
    s.rewardAfterClose = c.rewardAfterClose;
    s.rewardsPerVideo = c.rewardsPerVideo;
    s.videoReloadAfter = 1;
    Make(s);
    ads->Init("0a1b2c3d", kUnits);
    // Just past the 2 s of the cases that become ready, so their "available" is in the journal and
    // the show can follow.
    RunFor(2.1f);
    const bool ready = c.readyAfter >= 0;
    EXPECT_EQ(journal.Take(), ready ? std::vector<std::string>{"available"} : std::vector<std::string>{});
    EXPECT_EQ(ads->IsVideoAvailable(), ready);

    ads->ShowRewardedVideo("DefaultRewardedVideo");
    EXPECT_TRUE(journal.events.empty());  // never inside the call
    Frames(1);
    EXPECT_EQ(journal.Take(), c.atShow);
    const bool plays = c.atShow == kOpen;
    // A show that fails must not pause the application.
    EXPECT_EQ(Engine::IsApplicationPaused(), plays);
    // Together with the one frame above this stays short of the 3 s play time, and the 0.2 s below
    // pass it. The closing events are thus pinned to that short span.
    RunFor(2.9f);
    EXPECT_TRUE(journal.events.empty());
    RunFor(0.2f);
    EXPECT_EQ(journal.Take(), c.atEnd);
    EXPECT_FALSE(Engine::IsApplicationPaused());
    EXPECT_FALSE(ads->IsVideoShowing());
    // The next video follows a shown one; a video that failed to show stays available.
    RunFor(1.1f);
    EXPECT_EQ(journal.Take(), plays ? std::vector<std::string>{"available"} : std::vector<std::string>{});
    // The value from before the show holds again in each case: the video was reloaded, was never
    // used up, or was never there.
    EXPECT_EQ(ads->IsVideoAvailable(), ready);
}

// A skipped video closes without "ended" and without a reward. "Failed" has a video but is told to
// fail, while "NeverReady" has none to show, so their error texts differ. The row names become
// part of the test names and must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LocalOfferAdsVideo,
    ::testing::Values(
        VideoCase{"Rewarded", 2, Outcome::Rewarded, false, 1, kOpen, {"ended", kReward, "closed"}},
        VideoCase{"RewardedAfterClose", 2, Outcome::Rewarded, true, 1, kOpen, {"ended", "closed", kReward}},
        VideoCase{"RewardedTwice", 2, Outcome::Rewarded, false, 2, kOpen, {"ended", kReward, kReward, "closed"}},
        VideoCase{"Skipped", 2, Outcome::Skipped, false, 1, kOpen, {"closed"}},
        VideoCase{"Failed", 2, Outcome::Failed, false, 1, {"failed: show failed"}, {}},
        VideoCase{"NeverReady", -1, Outcome::Rewarded, false, 1, {"failed: no ads to show"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalOfferAdsTest, VideoNeedsItsAdUnitAndOneShowAtATime) {
    Make();
    ads->ShowRewardedVideo("DefaultRewardedVideo");
    Frames(1);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"failed: rewarded video not initialised"});

    ads->Init("0a1b2c3d", kUnits);
    RunFor(2.1f);
    journal.Take();
    ads->ShowRewardedVideo("DefaultRewardedVideo");
    // Comes before any frame has run, so the video counts as showing from the first call on, not
    // from its "opened" event.
    ads->ShowRewardedVideo("DefaultRewardedVideo");
    Frames(1);
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"opened", "unavailable", "started", "failed: a video is already showing"}));
    // Refused shows count too: one before Init, one that played and one turned away.
    EXPECT_EQ(ads->VideoShowCount(), 3);

    // Shares the journal with the fixture's ads, whose video is still playing and writes to it.
    // The check therefore asks this object directly and does not read the journal.
    LocalOfferAds bannerOnly;
    bannerOnly.AddListener(&journal);
    bannerOnly.Init("0a1b2c3d", {"banner"});
    RunFor(3);
    EXPECT_FALSE(bannerOnly.IsVideoAvailable());
    bannerOnly.RemoveListener(&journal);
}

TEST_F(LocalOfferAdsTest, InitialisesOnceAndKeepsWhatItWasGiven) {
    Make();
    LogCapture cap;
    ads->SetUserId("player-7");
    ads->Init("0a1b2c3d", kUnits);
    // A different key and an empty unit list, so anything taken over from this second call would
    // show below. The call is counted all the same.
    ads->Init("ffffffff", {});
    EXPECT_EQ(ads->InitCount(), 2);
    EXPECT_EQ(ads->AppKey(), "0a1b2c3d");
    EXPECT_EQ(ads->AdUnits(), kUnits);
    EXPECT_EQ(ads->UserId(), "player-7");
    EXPECT_FALSE(ads->AdvertiserId().empty());
    EXPECT_TRUE(cap.Contains("LocalOfferAds: already initialised"));
    RunFor(2.1f);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"available"});  // one video, not two
}

TEST_F(LocalOfferAdsTest, BannerLoadsOrFailsAfterAWhile) {
    LocalOfferAds::Settings s;
    s.bannerLoadSeconds = 0.5f;
    s.bannerFailures = 2;
    Make(s);
    ads->LoadBanner(OfferAds::BannerSize::Standard, OfferAds::BannerPosition::Top);
    Frames(1);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"banner failed: banner not initialised"});
    // A load refused for want of Init is not counted, and it uses up neither of the two configured
    // failures.
    EXPECT_EQ(ads->BannerLoadCount(), 0);

    ads->Init("0a1b2c3d", {"banner"});
    // The two failures are spent on these loads, so the third one succeeds. Each answer is pinned
    // between 0.4 s and 0.6 s around the load time of 0.5 s.
    for (int i = 0; i < 2; ++i) {
        ads->LoadBanner(OfferAds::BannerSize::Standard, OfferAds::BannerPosition::Top);
        RunFor(0.4f);
        EXPECT_TRUE(journal.events.empty());
        RunFor(0.2f);
        EXPECT_EQ(journal.Take(), std::vector<std::string>{"banner failed: no fill"});
        EXPECT_FALSE(ads->IsBannerLoaded());
    }
    ads->LoadBanner(OfferAds::BannerSize::Standard, OfferAds::BannerPosition::Top);
    RunFor(0.6f);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"banner loaded"});
    EXPECT_EQ(ads->BannerLoadCount(), 3);
    // A loaded banner is on screen until it is hidden.
    EXPECT_TRUE(ads->IsBannerLoaded());
    EXPECT_TRUE(ads->IsBannerShown());
    // Hiding does not unload the banner, so DisplayBanner can bring it back without another load;
    // after DestroyBanner it cannot.
    ads->HideBanner();
    EXPECT_FALSE(ads->IsBannerShown());
    ads->DisplayBanner();
    EXPECT_TRUE(ads->IsBannerShown());
    ads->DestroyBanner();
    EXPECT_FALSE(ads->IsBannerLoaded());
    EXPECT_FALSE(ads->IsBannerShown());
    ads->DisplayBanner();  // nothing to display
    EXPECT_FALSE(ads->IsBannerShown());
}

TEST_F(LocalOfferAdsTest, DestroyingTheBannerDropsALoadInFlight) {
    Make();
    ads->Init("0a1b2c3d", kUnits);
    ads->LoadBanner(OfferAds::BannerSize::Standard, OfferAds::BannerPosition::Top);
    Frames(1);
    // The load is one frame old and still waiting. The second that follows outlasts the default
    // load time, so a late "banner loaded" would have turned up.
    ads->DestroyBanner();
    RunFor(1);
    EXPECT_FALSE(ads->IsBannerLoaded());
    for (const auto& e : journal.events) EXPECT_NE(e, "banner loaded");
}

TEST_F(LocalOfferAdsTest, EveryBannerLoadFailsWhenToldSo) {
    LocalOfferAds::Settings s;
    // A negative count never runs out, unlike the 2 in the test above it, which are used up one by
    // one.
    s.bannerFailures = -1;
    Make(s);
    ads->Init("0a1b2c3d", kUnits);
    journal.events.clear();
    for (int i = 0; i < 5; ++i) {
        ads->LoadBanner(OfferAds::BannerSize::Standard, OfferAds::BannerPosition::Top);
        RunFor(0.6f);
    }
    int failures = 0;
    // The comparison adds 1 or 0, so other events do not disturb the count. The five rounds last 3
    // s, long enough for the default video to report "available".
    for (const auto& e : journal.events) failures += e == "banner failed: no fill";
    EXPECT_EQ(failures, 5);
}

TEST_F(LocalOfferAdsTest, OfferWallWorksOnlyWithItsAdUnit) {
    LocalOfferAds::Settings s;
    s.offerwallCredits = 5;
    // Keeps the video from becoming ready, so that the journal holds wall events alone.
    s.videoReadyAfter = -1;
    Make(s);
    ads->Init("0a1b2c3d", kUnits);
    // Without the ad unit the request is counted but brings no credits event.
    ads->RequestOfferwallCredits();
    ads->ShowOfferwall();
    RunFor(4);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"wall failed: offer wall not available"});
    EXPECT_EQ(ads->CreditRequestCount(), 1);

    LocalOfferAds wall(s);
    wall.AddListener(&journal);
    wall.Init("0a1b2c3d", {"rewardedvideo", "offerwall"});
    wall.RequestOfferwallCredits();
    wall.RequestOfferwallCredits();
    EXPECT_TRUE(journal.events.empty());
    // Delivers "wall" and both credit answers before the wall opens. Two requests of 5 give totals
    // of 5 and then 10.
    Frames(1);
    wall.ShowOfferwall();
    RunFor(3.1f);
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"wall", "credits 5/5", "credits 5/10", "wall opened", "wall closed"}));
    wall.RemoveListener(&journal);
}

TEST_F(LocalOfferAdsTest, RemembersTheApplicationPause) {
    Make();
    ads->OnPause(true);
    EXPECT_TRUE(ads->IsPaused());
    ads->OnPause(false);
    EXPECT_FALSE(ads->IsPaused());
    EXPECT_EQ(ads->PauseCount(), 2);
}

TEST_F(LocalOfferAdsTest, AListenerRemovedByAnotherHearsNoMore) {
    Make();
    Journal second;
    struct Remover : OfferAds::Listener {
        OfferAds* ads = nullptr;
        OfferAds::Listener* victim = nullptr;
        // Changes the listener list while an event is being handed round, which the walk over the
        // listeners has to allow.
        void OnRewardedVideoAvailabilityChanged(bool) override { ads->RemoveListener(victim); }
    } remover;
    ads->RemoveListener(&journal);
    remover.ads = ads.get();
    remover.victim = &second;
    // Added ahead of the second journal, so that it is called first and removes the other before
    // its turn.
    ads->AddListener(&remover);
    ads->AddListener(&second);
    // If the list held it twice, a single removal would leave one entry that still hears the
    // event.
    ads->AddListener(&second);  // added once only
    ads->Init("0a1b2c3d", kUnits);
    RunFor(2.1f);
    EXPECT_TRUE(second.events.empty());
    // The remover is a local and ends before the fixture frees the ads, so it has to be taken off
    // here.
    ads->RemoveListener(&remover);
}

TEST_F(LocalOfferAdsTest, ResetInTheMiddleOfAVideoStartsOver) {
    Make();
    ads->Init("0a1b2c3d", kUnits);
    RunFor(2.1f);
    ads->ShowRewardedVideo("DefaultRewardedVideo");
    Frames(2);
    ASSERT_TRUE(ads->IsVideoShowing());
    // Init is not repeated after this: listener and ad units stay, the running video is dropped,
    // and the wait for the first video begins anew.
    Engine::Reset();
    EXPECT_FALSE(ads->IsVideoShowing());
    EXPECT_FALSE(ads->IsVideoAvailable());
    // Throws away the events from before the reset, so the last check sees a fresh start.
    journal.Take();
    RunFor(2.1f);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"available"});
}

TEST_F(LocalOfferAdsTest, SettingsComeFromADictionary) {
    auto dict = JsonReader::ParseDict(R"({"videoReadyAfter": -1, "videoOutcome": "SKIPPED", "rewardAmount": 25,
        "rewardAfterClose": true, "bannerFailures": 3, "offerwallCredits": "many", "rewardsPerVideo": 1.5})");
    ASSERT_TRUE(dict);
    // Has to exist before FromJson runs, since the messages about bad values are logged while
    // reading.
    LogCapture cap;
    const auto s = LocalOfferAds::Settings::FromJson(*dict);
    EXPECT_EQ(s.videoReadyAfter, -1);
    EXPECT_EQ(s.videoOutcome, Outcome::Skipped);
    EXPECT_EQ(s.rewardAmount, 25);
    EXPECT_TRUE(s.rewardAfterClose);
    EXPECT_EQ(s.bannerFailures, 3);
    // "many" is logged and gives 0, and 1.5 likewise gives 1; the good values around them are
    // still taken.
    EXPECT_EQ(s.offerwallCredits, 0);
    EXPECT_EQ(s.rewardsPerVideo, 1);
    EXPECT_TRUE(cap.Contains("LocalOfferAds: setting \"offerwallCredits\" is not a whole number"));
    EXPECT_TRUE(cap.Contains("LocalOfferAds: setting \"rewardsPerVideo\" is not a whole number"));
}

TEST_F(LocalOfferAdsTest, CurrentIsTheInstalledSdk) {
    auto mine = std::make_shared<LocalOfferAds>();
    OfferAds::Install(mine);
    EXPECT_EQ(OfferAds::Current(), mine);
    OfferAds::Install(nullptr);
    EXPECT_NE(OfferAds::Current(), mine);
    OfferAds::Install(nullptr);
}
