#pragma once
#include <memory>
#include <string>

#include "core/OfferNetworkAd.h"
#include "core/QVTools.h"
#include "platform/services/VideoAds.h"

// The game's one entry point to advertising. Rewarded videos come from the provider
// (OfferNetworkAd, the second SDK) when it has one, else from the first SDK's "rewardedVideo"
// placement; the interstitial is the first SDK's "video". The provider also carries the banner
// and the offer wall. LocalPlayer owns one for the whole process.
class AdsManager {
public:
    // Over the process's SDKs (VideoAds::Current(), OfferAds::Current()).
    AdsManager();
    AdsManager(std::shared_ptr<VideoAds> video, std::shared_ptr<OfferAds> offers);
    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    // Once per process (later calls do nothing): the first SDK, then the provider.
    void Initialize();
    bool IsRewardedVideoReady() const;
    // The interstitial is ready.
    bool IsVideoReady() const;
    // `onCompleted` runs only when the player has earned the reward.
    void ShowRewardedVideo(QVTools::Callback onCompleted);
    // The interstitial; `done` (may be none) runs when it closes, whatever the result.
    void ShowVideo(QVTools::Callback done);
    void ShowBanner(bool show);
    void UnloadBanner();
    // Every frame of the menu, once Initialize has run.
    void Tick();
    // The application was paused (true) or resumed.
    void OnPause(bool pauseStatus);
    // An advert video is on screen (so the pause it causes is not the player leaving).
    bool IsAdVisible() const { return _adVisible; }
    void SetUser(const std::string& id) { _userid = id; }

    OfferNetworkAd& AdOffers() { return *_is; }
    bool IsInitialized() const { return _init; }

private:
    std::shared_ptr<VideoAds> _video;
    std::unique_ptr<OfferNetworkAd> _is;
    bool _init = false;
    bool _adVisible = false;
    QVTools::Callback _onCompleted;
    std::string _userid;
    // The SDKs may outlive the manager; their callbacks check this first.
    std::shared_ptr<AdsManager*> _self;
};
