#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonDict.h"
#include "platform/services/LocalService.h"
#include "platform/services/OfferAds.h"

// The second advertising SDK as it behaves on a device without network. After Init a rewarded
// video becomes available after a while; showing it opens it (the application is paused like
// under any app that covers it; the game's own audio pause is the caller's business, on the
// opened event), plays it for a set time and then rewards and closes it, or closes it without a
// reward (skipped), or fails to show. A banner load succeeds or fails after a while; a loaded
// banner appears at once, as the real SDK's does, until it is hidden. The offer wall works only
// when Init names its ad unit ("offerwall"): it then reports availability and the credits found
// at each credit request.
//
// Nothing is reported inside the call that caused it: events arrive in a later frame.
class LocalOfferAds final : public OfferAds, public LocalService {
public:
    enum class VideoOutcome { Rewarded, Skipped, Failed };

    struct Settings {
        std::string advertiserId = "5e1f0c2a-7b3d-4e8f-9a61-0d2c4b6e8f10";
        float videoReadyAfter = 2;  // seconds from Init until a video is available; < 0: never
        float videoPlaySeconds = 5;
        VideoOutcome videoOutcome = VideoOutcome::Rewarded;
        bool rewardAfterClose = false;  // the reward arrives in the frame after the close
        int rewardsPerVideo = 1;
        std::string rewardName = "Coins";
        int rewardAmount = 10;
        float videoReloadAfter = 2;  // seconds from a close until the next video; < 0: never
        float bannerLoadSeconds = 0.5f;
        int bannerFailures = 0;  // so many loads fail before one succeeds; < 0: every load fails
        bool offerwallAvailable = true;
        int offerwallCredits = 0;  // credits found at each credit request
        float offerwallSeconds = 3;
        bool pausesApplication = true;

        // Over the defaults, keys named as the fields; "videoOutcome": "rewarded"|"skipped"|"failed".
        static Settings FromJson(const JsonDict& dict);
    };

    LocalOfferAds();
    explicit LocalOfferAds(Settings settings);
    ~LocalOfferAds() override;

    void SetUserId(std::string_view userId) override;
    void Init(std::string_view appKey, const std::vector<std::string>& adUnits) override;
    std::string AdvertiserId() const override { return _settings.advertiserId; }
    void ShowRewardedVideo(std::string_view placement) override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void OnPause(bool paused) override;
    void RequestOfferwallCredits() override;
    void ShowOfferwall() override;

    // Settings may change between calls (a test making the next load fail, say).
    Settings& settings() { return _settings; }

    // What the game did, for tests and the run summary.
    bool IsInitialized() const { return _initialized; }
    int InitCount() const { return _initCount; }
    const std::string& AppKey() const { return _appKey; }
    const std::vector<std::string>& AdUnits() const { return _adUnits; }
    const std::string& UserId() const { return _userId; }
    bool IsVideoAvailable() const { return _videoAvailable; }
    bool IsVideoShowing() const { return _videoShowing; }
    int VideoShowCount() const { return _videoShowCount; }
    bool IsBannerLoaded() const { return _bannerLoaded; }
    bool IsBannerShown() const { return _bannerShown; }
    int BannerLoadCount() const { return _bannerLoadCount; }
    int CreditRequestCount() const { return _creditRequests; }
    int PauseCount() const { return _pauseCount; }
    bool IsPaused() const { return _paused; }

    static const char* OutcomeName(VideoOutcome outcome);

protected:
    void OnServiceReset() override;

private:
    bool HasUnit(std::string_view unit) const;
    void ScheduleVideo(float delay);
    void StartVideo(const std::string& placement);
    void EndVideo(const std::string& placement);
    void Reward(const std::string& placement);
    void PauseApplication(bool paused);

    Settings _settings;
    bool _initialized = false;
    int _initCount = 0;
    std::string _appKey;
    std::vector<std::string> _adUnits;
    std::string _userId;
    bool _videoAvailable = false;
    bool _videoShowing = false;
    int _videoShowCount = 0;
    bool _bannerLoaded = false;
    bool _bannerShown = false;
    int _bannerLoadCount = 0;
    int _bannerFailuresSoFar = 0;
    unsigned _bannerGeneration = 0;  // a destroy drops the loads in flight
    int _creditRequests = 0;
    int _totalCredits = 0;
    int _pauseCount = 0;
    bool _paused = false;
    bool _pausedApplication = false;
};
