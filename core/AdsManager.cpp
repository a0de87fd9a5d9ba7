/*
 * Routes each advert request to one of two SDKs and turns their answers into one completion
 * callback and one visible flag. A show call stores the callback, raises the flag and hands
 * closures to the SDK; these lower the flag again and then decide whether to run the callback.
 * Only one callback is held, so a newer show replaces the older one. Tick waits for Initialize,
 * and OnPause for the provider to be initialised.
 */
#include "core/AdsManager.h"

#include <utility>

#include "core/GameConfig.h"
#include "core/Globals.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Log.h"
#include "platform/services/ServiceAudio.h"

AdsManager::AdsManager() : AdsManager(VideoAds::Current(), OfferAds::Current()) {}

// The closures given to the SDKs hold a weak pointer to the cell in _self, not to the manager.
// _self is declared last and so destroyed first: a late answer, even one made while the SDKs are
// being released, finds nothing to lock. The pause hook captures nothing, so it does not depend on
// this object's lifetime.
AdsManager::AdsManager(std::shared_ptr<VideoAds> video, std::shared_ptr<OfferAds> offers)
    : _video(std::move(video)),
      _is(std::make_unique<OfferNetworkAd>(std::move(offers))),
      _self(std::make_shared<AdsManager*>(this)) {
    // The emulated SDKs silence the game through this hook while a video plays.
    if (!ServiceAudio::HasPauseHook()) ServiceAudio::SetPauseHook([](bool paused) { AudioListener::pause = paused; });
}

AdsManager::~AdsManager() = default;

void AdsManager::Initialize() {
    if (_init) return;
    _init = true;
    // The SDK object is shared and may already be running; then it is not started again.
    if (!_video->IsInitialized()) _video->Initialize(GameConfig::Current().adsVideoGameId, Globals::Beta);
    Log::Info("AdsManager: video ads " + _video->Version() + ", supported " +
              (_video->IsSupported() ? "true" : "false") + ", debug " + (_video->IsDebugMode() ? "true" : "false"));
    _is->Initialize(_is->GetDefaultUserId(), nullptr);
}

bool AdsManager::IsRewardedVideoReady() const {
    return (_is->IsInitialized() && _is->IsVideoReady()) || _video->IsReady("rewardedVideo");
}

bool AdsManager::IsVideoReady() const { return _video->IsReady("video"); }

void AdsManager::ShowRewardedVideo(QVTools::Callback onCompleted) {
    std::weak_ptr<AdsManager*> self = _self;
    if (_is->IsVideoReady()) {
        _onCompleted = std::move(onCompleted);
        // Set before the show call: a provider that answers inside it clears the flag, and
        // setting it afterwards would leave it stuck.
        _adVisible = true;
        _is->ShowVideo(
            [self](const QVObject&) {
                if (auto me = self.lock()) {
                    (*me)->_adVisible = false;
                    if ((*me)->_onCompleted) (*me)->_onCompleted();
                }
            },
            [self] {
                if (auto me = self.lock()) (*me)->_adVisible = false;
            });
        return;
    }
    // Returns before touching _onCompleted, so the video on screen keeps its own callback.
    if (_video->IsShowing()) return;
    _onCompleted = std::move(onCompleted);
    _adVisible = true;
    _video->Show("rewardedVideo", [self](VideoAds::Result result) {
        auto me = self.lock();
        if (!me) return;
        (*me)->_adVisible = false;
        // Any other result lowers the flag but gives no reward.
        if (result == VideoAds::Result::Finished && (*me)->_onCompleted) (*me)->_onCompleted();
    });
}

void AdsManager::ShowVideo(QVTools::Callback done) {
    if (_video->IsShowing()) return;
    _onCompleted = std::move(done);
    _adVisible = true;
    std::weak_ptr<AdsManager*> self = _self;
    _video->Show("video", [self](VideoAds::Result) {
        auto me = self.lock();
        if (!me) return;
        (*me)->_adVisible = false;
        if ((*me)->_onCompleted) (*me)->_onCompleted();
    });
}

void AdsManager::ShowBanner(bool show) {
    if (show)
        _is->ShowBanner();
    else
        _is->HideBanner();
}

void AdsManager::UnloadBanner() { _is->UnloadBanner(); }

void AdsManager::Tick() {
    if (_init) _is->Tick();
}

void AdsManager::OnPause(bool pauseStatus) {
    if (_is->IsInitialized()) _is->OnPause(pauseStatus);
}
