#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/AdsManager.h"
#include "core/GameConfig.h"
#include "core/Globals.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/services/LocalOfferAds.h"
#include "platform/services/LocalVideoAds.h"

// Records the events of the second SDK with the game time at which they arrived.
class AdsJournal : public OfferAds::Listener {
public:
    std::vector<float> bannerFailures;
    std::vector<float> bannerLoads;
    void OnBannerLoadFailed(const std::string&) override { bannerFailures.push_back(Time::time); }
    void OnBannerLoaded() override { bannerLoads.push_back(Time::time); }
};

// Each test runs on an empty engine with the content's settings and fresh SDK emulations.
class AdsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Engine::Reset();
        Globals::Reset();
        GameConfig::SetCurrent(GameConfig());
    }
    void TearDown() override {
        if (offers) offers->RemoveListener(&journal);
        ads.reset();
        video.reset();
        offers.reset();
        Engine::Reset();
        Globals::Reset();
        GameConfig::Reset();
    }

    // The two SDKs: the first with its "rewardedVideo" and "video" placements, the second with
    // its rewarded video; both videos ready after a second and playing for two.
    void Make(LocalVideoAds::Settings videoSettings, LocalOfferAds::Settings offerSettings) {
        video = std::make_shared<LocalVideoAds>(std::move(videoSettings));
        offers = std::make_shared<LocalOfferAds>(std::move(offerSettings));
        offers->AddListener(&journal);
        ads = std::make_unique<AdsManager>(video, offers);
    }
    static LocalVideoAds::Settings VideoSettings(float readyAfter, VideoAds::Result rewarded,
                                                 VideoAds::Result interstitial = VideoAds::Result::Finished) {
        LocalVideoAds::Settings s;
        for (auto& p : s.placements) {
            p.readyAfter = readyAfter;
            p.playSeconds = 2;
            p.result = p.id == "video" ? interstitial : rewarded;
        }
        return s;
    }
    static LocalOfferAds::Settings OfferSettings(
        float readyAfter, LocalOfferAds::VideoOutcome outcome = LocalOfferAds::VideoOutcome::Rewarded) {
        LocalOfferAds::Settings s;
        s.videoReadyAfter = readyAfter;
        s.videoPlaySeconds = 2;
        s.videoOutcome = outcome;
        s.bannerLoadSeconds = 0;
        return s;
    }

    // Menu frames: the engine's frame, then the menu's Tick (as its Update does).
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            Engine::Frame(kDt);
            ads->Tick();
        }
    }

    std::shared_ptr<LocalVideoAds> video;
    std::shared_ptr<LocalOfferAds> offers;
    std::unique_ptr<AdsManager> ads;
    AdsJournal journal;
};
