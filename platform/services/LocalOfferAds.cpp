/*
 * Plays the part of an ad SDK: calls check their conditions at once, then post events that reach
 * the listeners through Raise. Init comes first, as it stores the ad units the other calls ask
 * for. A video runs from ScheduleVideo through ShowRewardedVideo, StartVideo and EndVideo, which
 * schedules the next; _videoAvailable and _videoShowing are never both set. Banner loads carry a
 * generation number, by which answers made stale by a destroy or a reset are recognised.
 */
#include "platform/services/LocalOfferAds.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/ServiceSettings.h"

namespace {
constexpr std::string_view kOwner = "LocalOfferAds";
constexpr std::string_view kVideoUnit = "rewardedvideo";
constexpr std::string_view kBannerUnit = "banner";
constexpr std::string_view kOfferwallUnit = "offerwall";
}  // namespace

const char* LocalOfferAds::OutcomeName(VideoOutcome outcome) {
    switch (outcome) {
        case VideoOutcome::Rewarded:
            return "rewarded";
        case VideoOutcome::Skipped:
            return "skipped";
        case VideoOutcome::Failed:
            return "failed";
    }
    return "failed";
}

LocalOfferAds::Settings LocalOfferAds::Settings::FromJson(const JsonDict& dict) {
    Settings s;
    ServiceSettings::Read(dict, "advertiserId", s.advertiserId, kOwner);
    ServiceSettings::Read(dict, "videoReadyAfter", s.videoReadyAfter, kOwner);
    ServiceSettings::Read(dict, "videoPlaySeconds", s.videoPlaySeconds, kOwner);
    std::string outcome;
    ServiceSettings::Read(dict, "videoOutcome", outcome, kOwner);
    // A missing or empty outcome keeps the default silently; an unknown word keeps it too, but
    // with a warning. Case does not matter, so "Skipped" matches "skipped".
    if (!outcome.empty()) {
        bool known = false;
        for (VideoOutcome o : {VideoOutcome::Rewarded, VideoOutcome::Skipped, VideoOutcome::Failed}) {
            if (ServiceSettings::EqualsIgnoreCase(outcome, OutcomeName(o))) {
                s.videoOutcome = o;
                known = true;
            }
        }
        if (!known) ServiceSettings::Warn(kOwner, "videoOutcome", "rewarded, skipped or failed");
    }
    ServiceSettings::Read(dict, "rewardAfterClose", s.rewardAfterClose, kOwner);
    ServiceSettings::Read(dict, "rewardsPerVideo", s.rewardsPerVideo, kOwner);
    ServiceSettings::Read(dict, "rewardName", s.rewardName, kOwner);
    ServiceSettings::Read(dict, "rewardAmount", s.rewardAmount, kOwner);
    ServiceSettings::Read(dict, "videoReloadAfter", s.videoReloadAfter, kOwner);
    ServiceSettings::Read(dict, "bannerLoadSeconds", s.bannerLoadSeconds, kOwner);
    ServiceSettings::Read(dict, "bannerFailures", s.bannerFailures, kOwner);
    ServiceSettings::Read(dict, "offerwallAvailable", s.offerwallAvailable, kOwner);
    ServiceSettings::Read(dict, "offerwallCredits", s.offerwallCredits, kOwner);
    ServiceSettings::Read(dict, "offerwallSeconds", s.offerwallSeconds, kOwner);
    ServiceSettings::Read(dict, "pausesApplication", s.pausesApplication, kOwner);
    return s;
}

LocalOfferAds::LocalOfferAds() : LocalOfferAds(Settings()) {}

LocalOfferAds::LocalOfferAds(Settings settings) : _settings(std::move(settings)) {}

// Releases a pause this object still holds, so that destroying it in the middle of a video does
// not leave the application paused.
LocalOfferAds::~LocalOfferAds() {
    if (_pausedApplication) Engine::SetApplicationPaused(false);
}

bool LocalOfferAds::HasUnit(std::string_view unit) const {
    return std::find(_adUnits.begin(), _adUnits.end(), unit) != _adUnits.end();
}

void LocalOfferAds::SetUserId(std::string_view userId) {
    _userId = std::string(userId);
    Log::Info("LocalOfferAds: user id " + _userId);
}

// A repeated call is counted and logged but changes nothing else: the key and units of the first
// call stay.
void LocalOfferAds::Init(std::string_view appKey, const std::vector<std::string>& adUnits) {
    ++_initCount;
    if (_initialized) {
        Log::Warning("LocalOfferAds: already initialised");
        return;
    }
    _initialized = true;
    _appKey = std::string(appKey);
    _adUnits = adUnits;
    std::string units;
    for (const std::string& u : adUnits) units += (units.empty() ? "" : ", ") + u;
    Log::Info("LocalOfferAds: initialised app " + _appKey + " with " + units);
    if (HasUnit(kVideoUnit)) ScheduleVideo(_settings.videoReadyAfter);
    if (HasUnit(kOfferwallUnit) && _settings.offerwallAvailable)
        Post(0, [this] { Raise([](Listener& l) { l.OnOfferwallAvailable(true); }); });
}

// A negative delay means that no video is scheduled; with videoReloadAfter at -1, EndVideo brings
// no new one.
void LocalOfferAds::ScheduleVideo(float delay) {
    if (delay < 0) return;
    Post(delay, [this] {
        // Tested when the event fires, because the state may have changed during the delay. It
        // keeps availability from being announced twice or while a video is showing.
        if (_videoAvailable || _videoShowing) return;
        _videoAvailable = true;
        Raise([](Listener& l) { l.OnRewardedVideoAvailabilityChanged(true); });
    });
}

void LocalOfferAds::ShowRewardedVideo(std::string_view placement) {
    ++_videoShowCount;
    Log::Info("LocalOfferAds: show rewarded video " + std::string(placement));
    // The first condition that matches names the error. A configured failure returns before
    // _videoAvailable is cleared, so the video stays on offer for another try.
    std::string error;
    if (!_initialized || !HasUnit(kVideoUnit))
        error = "rewarded video not initialised";
    else if (_videoShowing)
        error = "a video is already showing";
    else if (!_videoAvailable)
        error = "no ads to show";
    else if (_settings.videoOutcome == VideoOutcome::Failed)
        error = "show failed";
    if (!error.empty()) {
        Post(0, [this, error] { Raise([&](Listener& l) { l.OnRewardedVideoShowFailed(error); }); });
        return;
    }
    // Both flags change before the start is posted, so a second call made before StartVideo runs
    // is refused as already showing.
    _videoAvailable = false;
    _videoShowing = true;
    Post(0, [this, p = std::string(placement)] { StartVideo(p); });
}

// The pause comes first, so listeners told of the opening find the application already paused if
// the settings ask for it.
void LocalOfferAds::StartVideo(const std::string& placement) {
    PauseApplication(true);
    Raise([](Listener& l) { l.OnRewardedVideoOpened(); });
    Raise([](Listener& l) { l.OnRewardedVideoAvailabilityChanged(false); });
    Raise([](Listener& l) { l.OnRewardedVideoStarted(); });
    Post(_settings.videoPlaySeconds, [this, placement] { EndVideo(placement); });
}

// A rewarded video raises ended, rewarded, closed; with rewardAfterClose the reward follows closed
// as a separately posted event. Any other outcome raises closed alone. The outcome is read here,
// at the end of play, not when the video was shown.
void LocalOfferAds::EndVideo(const std::string& placement) {
    const bool rewarded = _settings.videoOutcome == VideoOutcome::Rewarded;
    if (rewarded) {
        Raise([](Listener& l) { l.OnRewardedVideoEnded(); });
        if (!_settings.rewardAfterClose) Reward(placement);
    }
    // Must be cleared before the next video falls due, or the event from ScheduleVideo would
    // return without offering it.
    _videoShowing = false;
    PauseApplication(false);
    Raise([](Listener& l) { l.OnRewardedVideoClosed(); });
    if (rewarded && _settings.rewardAfterClose) Post(0, [this, placement] { Reward(placement); });
    ScheduleVideo(_settings.videoReloadAfter);
}

// rewardsPerVideo of 2 repeats the same reward event, and 0 or less gives none even for a rewarded
// video.
void LocalOfferAds::Reward(const std::string& placement) {
    for (int i = 0; i < _settings.rewardsPerVideo; ++i) {
        Raise([&](Listener& l) { l.OnRewardedVideoRewarded(placement, _settings.rewardName, _settings.rewardAmount); });
    }
}

// Takes the pause only if the application is not paused yet, and notes that in _pausedApplication.
// A pause set by someone else is thus not lifted when the video ends. The release ignores
// pausesApplication, so switching that setting off during a video cannot leave the pause behind.
void LocalOfferAds::PauseApplication(bool paused) {
    if (paused && _settings.pausesApplication && !Engine::IsApplicationPaused()) {
        _pausedApplication = true;
        Engine::SetApplicationPaused(true);
    } else if (!paused && _pausedApplication) {
        _pausedApplication = false;
        Engine::SetApplicationPaused(false);
    }
}

void LocalOfferAds::LoadBanner(BannerSize size, BannerPosition position) {
    (void)size;
    (void)position;
    Log::Info("LocalOfferAds: load banner");
    if (!_initialized || !HasUnit(kBannerUnit)) {
        Post(0, [this] { Raise([](Listener& l) { l.OnBannerLoadFailed("banner not initialised"); }); });
        return;
    }
    ++_bannerLoadCount;
    // The number is captured at the call: if a load starts at generation 3 and DestroyBanner
    // raises it to 4, the answer finds a mismatch and stays silent.
    Post(_settings.bannerLoadSeconds, [this, generation = _bannerGeneration] {
        if (generation != _bannerGeneration) return;
        // A negative setting fails every load that gets this far. With 2, the answers that find
        // the counter at 0 and 1 fail and the next one succeeds.
        if (_settings.bannerFailures < 0 || _bannerFailuresSoFar < _settings.bannerFailures) {
            ++_bannerFailuresSoFar;
            Raise([](Listener& l) { l.OnBannerLoadFailed("no fill"); });
            return;
        }
        _bannerLoaded = true;
        _bannerShown = true;
        Raise([](Listener& l) { l.OnBannerLoaded(); });
    });
}

void LocalOfferAds::DisplayBanner() {
    if (_bannerLoaded) _bannerShown = true;
}

// Keeps _bannerLoaded, so DisplayBanner can bring the banner back without a new load; after
// DestroyBanner it cannot.
void LocalOfferAds::HideBanner() { _bannerShown = false; }

void LocalOfferAds::DestroyBanner() {
    _bannerLoaded = false;
    _bannerShown = false;
    ++_bannerGeneration;
}

void LocalOfferAds::OnPause(bool paused) {
    ++_pauseCount;
    _paused = paused;
}

// The total grows at the call and is captured with the amount, so two quick requests at 100
// credits report totals of 100 and 200, not 200 twice.
void LocalOfferAds::RequestOfferwallCredits() {
    ++_creditRequests;
    if (!_initialized || !HasUnit(kOfferwallUnit) || _settings.offerwallCredits <= 0) return;
    const int credits = _settings.offerwallCredits;
    _totalCredits += credits;
    Post(0,
         [this, credits, total = _totalCredits] { Raise([&](Listener& l) { l.OnOfferwallCredits(credits, total); }); });
}

void LocalOfferAds::ShowOfferwall() {
    Log::Info("LocalOfferAds: show offer wall");
    if (!_initialized || !HasUnit(kOfferwallUnit) || !_settings.offerwallAvailable) {
        Post(0, [this] { Raise([](Listener& l) { l.OnOfferwallShowFailed("offer wall not available"); }); });
        return;
    }
    Post(0, [this] {
        Raise([](Listener& l) { l.OnOfferwallOpened(); });
        // Posted from inside the opening event, so offerwallSeconds counts from the opening and
        // closed cannot come before opened.
        Post(_settings.offerwallSeconds, [this] { Raise([](Listener& l) { l.OnOfferwallClosed(); }); });
    });
}

// The key, the units and _initialized survive, so the video is scheduled again here without
// another Init.
void LocalOfferAds::OnServiceReset() {
    // Engine::Reset has dropped the pending events and unpaused the application.
    _pausedApplication = false;
    _videoShowing = false;
    _videoAvailable = false;
    _bannerLoaded = false;
    _bannerShown = false;
    ++_bannerGeneration;
    if (_initialized && HasUnit(kVideoUnit)) ScheduleVideo(_settings.videoReadyAfter);
}
