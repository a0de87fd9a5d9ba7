/*
 * Shows rewarded videos, an offer wall and banners through the advertising SDK and passes the
 * results to the game's callbacks. Requests go straight to the SDK, whose answers arrive in the
 * On... listener methods. Tick does the timed work, polling for wall credits and loading banners,
 * and does nothing until Initialize has run. Banner calls and answers meet in two flags, one for
 * whether a banner is wanted and one for whether it is loaded.
 */
#include "core/OfferNetworkAd.h"

#include <cstdio>
#include <utility>

#include "core/GameConfig.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {
constexpr const char* kPlacement = "DefaultRewardedVideo";

// "%g" drops trailing zeros, so 2.0f reads "2" and 0.5f reads "0.5".
std::string SecondsText(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}
}  // namespace

OfferNetworkAd::OfferNetworkAd() : OfferNetworkAd(OfferAds::Current()) {}

// The SDK is given a plain pointer to this object, so the destructor has to take it back before
// the object goes.
OfferNetworkAd::OfferNetworkAd(std::shared_ptr<OfferAds> sdk) : _sdk(std::move(sdk)) { _sdk->AddListener(this); }

OfferNetworkAd::~OfferNetworkAd() { _sdk->RemoveListener(this); }

void OfferNetworkAd::Initialize(const std::string& userid, QVTools::CallbackArg onAvailabilityChanged) {
    // Runs before the _init check, so a repeated call still passes the new callback to the base
    // class, while the SDK is set up once and keeps the first user id.
    AdOffers::Initialize(userid, std::move(onAvailabilityChanged));
    if (_init) return;
    _sdk->SetUserId(userid);
    _sdk->Init(GameConfig::Current().adsOfferAppKey, {"rewardedvideo", "banner"});
    _init = true;
    Log::Info("OfferNetworkAd: initialised, user " + userid);
}

void OfferNetworkAd::ShowVideo(QVTools::CallbackArg success, QVTools::Callback fail) {
    AdOffers::ShowVideo(std::move(success), std::move(fail));
    Log::Info("OfferNetworkAd: show rewarded video");
    _sdk->ShowRewardedVideo(kPlacement);
}

void OfferNetworkAd::ShowWall(QVTools::CallbackArg onCompleted) {
    AdOffers::ShowWall(std::move(onCompleted));
    Log::Info("OfferNetworkAd: show offer wall");
    _sdk->ShowOfferwall();
}

void OfferNetworkAd::OnPause(bool pause) { _sdk->OnPause(pause); }

std::string OfferNetworkAd::GetDefaultUserId() { return _sdk->AdvertiserId(); }

void OfferNetworkAd::Tick() {
    if (!_init) return;
    const float now = Time::time;
    if (now > _pollTime) {
        // The wall's events are not listened to, so the answer never comes and the poll slows.
        _pollTime = now + _pollDelay;
        // Doubled after use: from a delay of d, the following waits are d, 2d, 4d and so on.
        _pollDelay *= 2;
        _sdk->RequestOfferwallCredits();
    }
    // A time of 0 or less means that no load is due. Setting -1 afterwards makes each scheduled
    // load run once.
    if (_loadBannerTime > 0 && _loadBannerTime < now) {
        Log::Info("OfferNetworkAd: load banner");
        _sdk->LoadBanner(OfferAds::BannerSize::Standard, OfferAds::BannerPosition::Top);
        _loadBannerTime = -1;
    }
}

// Records the wish even when no banner is loaded yet; OnBannerLoaded reads it and displays the
// banner then. Calling again before the load has started moves it to 1 s from the latest call.
void OfferNetworkAd::ShowBanner() {
    _bannerVisible = true;
    if (_bannerAvailable) {
        Log::Info("OfferNetworkAd: display banner");
        _sdk->DisplayBanner();
    } else {
        Log::Info("OfferNetworkAd: banner load due in 1 s");
        _loadBannerTime = Time::time + 1;
    }
}

// A load already scheduled is not cancelled; when it completes, OnBannerLoaded sees the cleared
// flag and keeps the banner hidden.
void OfferNetworkAd::HideBanner() {
    _bannerVisible = false;
    Log::Info("OfferNetworkAd: hide banner");
    if (_bannerAvailable) _sdk->HideBanner();
}

// Besides destroying the banner, this cancels a scheduled load and puts the retry delay back to 1
// s. The next ShowBanner has to load from the start.
void OfferNetworkAd::UnloadBanner() {
    Log::Info("OfferNetworkAd: unload banner");
    _sdk->HideBanner();
    _sdk->DestroyBanner();
    _bannerAvailable = false;
    _loadBannerTime = -1;
    _loadBannerDelay = 1;
}

void OfferNetworkAd::OnRewardedVideoOpened() {
    Log::Info("OfferNetworkAd: rewarded video opened");
    AudioListener::pause = true;
    _videoOpen = true;
}

void OfferNetworkAd::OnRewardedVideoClosed() {
    Log::Info("OfferNetworkAd: rewarded video closed");
    AudioListener::pause = false;
    _videoOpen = false;
    if (_reward > 0) {
        // The sum is cleared before the callback runs, so a callback that starts another video
        // cannot have it paid twice. Rewards of 50 and 30 during one video arrive as a single call
        // with 80.
        const int reward = std::exchange(_reward, 0);
        if (_onVideoSuccess) _onVideoSuccess(QVObject(reward));
    }
}

void OfferNetworkAd::OnRewardedVideoAvailabilityChanged(bool available) {
    Log::Info(std::string("OfferNetworkAd: rewarded video ") + (available ? "available" : "unavailable"));
    _videoAvailable = available;
    // The list order is fixed, video first and wall second, and both states are sent although only
    // the video's has changed.
    if (_onAvailabilityChanged) _onAvailabilityChanged(QVObject::List({_videoAvailable, _wallAvailable}));
}

void OfferNetworkAd::OnRewardedVideoStarted() { Log::Info("OfferNetworkAd: rewarded video started"); }

void OfferNetworkAd::OnRewardedVideoEnded() { Log::Info("OfferNetworkAd: rewarded video ended"); }

void OfferNetworkAd::OnRewardedVideoRewarded(const std::string& placement, const std::string& rewardName, int amount) {
    Log::Info("OfferNetworkAd: rewarded " + std::to_string(amount) + " " + rewardName + " for " + placement);
    if (_videoOpen) {
        // Paid when the video closes. Added, not replaced: a second reward while the video is
        // still open must not lose the first.
        _reward += amount;
        return;
    }
    // The video is not open, so no close event is left to pay the reward; it is paid at once.
    if (_onVideoSuccess) _onVideoSuccess(QVObject(amount));
}

void OfferNetworkAd::OnRewardedVideoShowFailed(const std::string& error) {
    Log::Info("OfferNetworkAd: rewarded video failed to show: " + error);
    if (_onVideoFailed) _onVideoFailed();
}

void OfferNetworkAd::OnBannerLoaded() {
    Log::Info("OfferNetworkAd: banner loaded");
    _bannerAvailable = true;
    if (_bannerVisible)
        _sdk->DisplayBanner();
    else
        _sdk->HideBanner();
}

// Schedules the retry that Tick carries out. Starting from 1 s, repeated failures wait 1, 2, 4 and
// 8 s; the delay is logged and used before it is doubled.
void OfferNetworkAd::OnBannerLoadFailed(const std::string& error) {
    Log::Info("OfferNetworkAd: banner load failed: " + error + "; next try in " + SecondsText(_loadBannerDelay) + " s");
    _loadBannerTime = Time::time + _loadBannerDelay;
    _loadBannerDelay *= 2;
}
