#pragma once
#include <memory>
#include <string>

#include "core/AdOffers.h"
#include "platform/services/OfferAds.h"

// The provider over the second advertising SDK: its rewarded video (placement
// "DefaultRewardedVideo"), the banner at the top of the screen with a doubling back-off after
// failed loads, and the offer-wall credit poll. It listens to the SDK's rewarded-video and
// banner events only (from construction until it is destroyed): the wall's own events go
// unheard, so the wall never becomes available and the credits stay 0.
class OfferNetworkAd : public AdOffers, private OfferAds::Listener {
public:
    // Over the process's SDK (OfferAds::Current()).
    OfferNetworkAd();
    explicit OfferNetworkAd(std::shared_ptr<OfferAds> sdk);
    ~OfferNetworkAd() override;
    OfferNetworkAd(const OfferNetworkAd&) = delete;
    OfferNetworkAd& operator=(const OfferNetworkAd&) = delete;

    void Initialize(const std::string& userid, QVTools::CallbackArg onAvailabilityChanged) override;
    bool IsVideoReady() const override { return _videoAvailable; }
    void ShowVideo(QVTools::CallbackArg success, QVTools::Callback fail) override;
    bool IsWallReady() const override { return _wallAvailable; }
    void ShowWall(QVTools::CallbackArg onCompleted) override;
    void OnPause(bool pause) override;
    // The device's advertiser id.
    std::string GetDefaultUserId() override;
    // Once a frame while the menu runs: the credit poll, and a banner load when one is due.
    void Tick() override;
    std::string GetProviderId() const override { return "on"; }

    bool IsVideoOpen() const { return _videoOpen; }
    void ShowBanner();
    void HideBanner();
    void UnloadBanner();

    // State, for tests and diagnostics.
    bool IsBannerAvailable() const { return _bannerAvailable; }
    bool IsBannerVisible() const { return _bannerVisible; }
    float LoadBannerTime() const { return _loadBannerTime; }
    float LoadBannerDelay() const { return _loadBannerDelay; }
    float PollDelay() const { return _pollDelay; }
    int PendingReward() const { return _reward; }

private:
    void OnRewardedVideoOpened() override;
    void OnRewardedVideoClosed() override;
    void OnRewardedVideoAvailabilityChanged(bool available) override;
    void OnRewardedVideoStarted() override;
    void OnRewardedVideoEnded() override;
    void OnRewardedVideoRewarded(const std::string& placement, const std::string& rewardName, int amount) override;
    void OnRewardedVideoShowFailed(const std::string& error) override;
    void OnBannerLoaded() override;
    void OnBannerLoadFailed(const std::string& error) override;

    std::shared_ptr<OfferAds> _sdk;
    bool _videoAvailable = false;
    bool _wallAvailable = false;
    bool _bannerAvailable = false;
    bool _bannerVisible = false;
    bool _videoOpen = false;
    int _reward = 0;
    float _pollTime = 0;
    float _pollDelay = 2;
    float _loadBannerTime = -1;
    float _loadBannerDelay = 1;
};
