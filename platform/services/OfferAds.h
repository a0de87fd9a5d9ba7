#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The second advertising SDK: rewarded videos with a reward per placement, a banner and an
// offer wall with credits. Its events reach the listeners on the main thread, in a later frame
// than the call that caused them.
class OfferAds {
public:
    enum class BannerSize { Standard, Large, Rectangle };
    enum class BannerPosition { Top, Bottom };

    // Every event has an empty default, so a listener takes only what it needs.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnRewardedVideoOpened() {}
        virtual void OnRewardedVideoClosed() {}
        virtual void OnRewardedVideoAvailabilityChanged(bool /*available*/) {}
        virtual void OnRewardedVideoStarted() {}
        virtual void OnRewardedVideoEnded() {}
        virtual void OnRewardedVideoRewarded(const std::string& /*placement*/, const std::string& /*rewardName*/,
                                             int /*amount*/) {}
        virtual void OnRewardedVideoShowFailed(const std::string& /*error*/) {}
        virtual void OnBannerLoaded() {}
        virtual void OnBannerLoadFailed(const std::string& /*error*/) {}
        virtual void OnOfferwallAvailable(bool /*available*/) {}
        virtual void OnOfferwallOpened() {}
        virtual void OnOfferwallClosed() {}
        virtual void OnOfferwallShowFailed(const std::string& /*error*/) {}
        virtual void OnOfferwallCredits(int /*credits*/, int /*totalCredits*/) {}
    };

    virtual ~OfferAds() = default;

    // A listener must be removed before it is destroyed.
    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);

    virtual void SetUserId(std::string_view userId) = 0;
    virtual void Init(std::string_view appKey, const std::vector<std::string>& adUnits) = 0;
    virtual std::string AdvertiserId() const = 0;
    virtual void ShowRewardedVideo(std::string_view placement) = 0;
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    // The application was paused or resumed.
    virtual void OnPause(bool paused) = 0;
    virtual void RequestOfferwallCredits() = 0;
    virtual void ShowOfferwall() = 0;

    // The SDK the game talks to: the installed one, else a local emulation with its default
    // settings, made on first use.
    static std::shared_ptr<OfferAds> Current();
    // Installs `ads` as the SDK of the process; none goes back to the default emulation.
    static void Install(std::shared_ptr<OfferAds> ads);

protected:
    // Calls `event` on every listener, in the order they were added; a listener removed by an
    // earlier one is skipped.
    template <class F>
    void Raise(F&& event) {
        const std::vector<Listener*> listeners = _listeners;
        for (Listener* l : listeners)
            if (IsListening(l)) event(*l);
    }
    bool IsListening(const Listener* listener) const;

private:
    std::vector<Listener*> _listeners;
};
