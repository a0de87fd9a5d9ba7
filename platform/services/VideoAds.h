#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The first advertising SDK: full-screen videos from named placements ("rewardedVideo",
// "video"). Results are delivered on the main thread, in a later frame than the Show call.
class VideoAds {
public:
    enum class Result { Failed, Skipped, Finished };
    using ResultCallback = std::function<void(Result)>;

    virtual ~VideoAds() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual std::string Version() const = 0;
    virtual bool IsSupported() const = 0;
    virtual bool IsDebugMode() const = 0;
    virtual bool IsReady(std::string_view placement) const = 0;
    // An advert is on screen.
    virtual bool IsShowing() const = 0;
    virtual void Show(std::string_view placement, ResultCallback onResult) = 0;

    // "failed", "skipped", "finished".
    static const char* ResultName(Result result);
    // Reads those names (any letter case); false for anything else.
    static bool ParseResult(std::string_view text, Result& out);

    // The SDK the game talks to: the installed one, else a local emulation with its default
    // settings, made on first use.
    static std::shared_ptr<VideoAds> Current();
    // Installs `ads` as the SDK of the process; none goes back to the default emulation.
    static void Install(std::shared_ptr<VideoAds> ads);
};
