#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonDict.h"
#include "platform/services/LocalService.h"
#include "platform/services/VideoAds.h"

// The first advertising SDK as it behaves on a device without network: after Initialize each
// placement's video becomes ready after a while; Show plays it for a set time, during which the
// game's audio is paused (ServiceAudio) and, like any app covering the game, the application is
// paused; then the result is reported and the next video gets ready after a while.
//
// Show never answers inside the call: the playback starts in the next frame, and a placement
// that is not ready (or unknown, or asked while another advert shows) fails in the next frame.
class LocalVideoAds final : public VideoAds, public LocalService {
public:
    struct Placement {
        std::string id;
        float readyAfter = 1;              // seconds from Initialize until the first video is ready; < 0: never
        float playSeconds = 5;             // how long a video plays before it reports its result
        Result result = Result::Finished;  // Failed: the show fails without playing
        float reloadAfter = 1;             // seconds from the end of a video until the next one is ready; < 0: never
    };
    struct Settings {
        Settings();  // placements "rewardedVideo" and "video" with the defaults above
        std::string version = "3.7.5-local";
        bool supported = true;
        bool debugMode = false;
        bool pausesApplication = true;
        std::vector<Placement> placements;

        // Over the defaults: {"version", "supported", "debugMode", "pausesApplication",
        // "placements": {"<id>": {"readyAfter", "playSeconds", "result": "finished"|"skipped"|
        // "failed", "reloadAfter"}}}; a placement not named keeps its defaults.
        static Settings FromJson(const JsonDict& dict);
    };

    LocalVideoAds();
    explicit LocalVideoAds(Settings settings);
    ~LocalVideoAds() override;

    bool IsInitialized() const override { return _initialized; }
    void Initialize(std::string_view gameId, bool testMode) override;
    std::string Version() const override { return _settings.version; }
    bool IsSupported() const override { return _settings.supported; }
    bool IsDebugMode() const override { return _settings.debugMode; }
    bool IsReady(std::string_view placement) const override;
    bool IsShowing() const override { return _showing; }
    void Show(std::string_view placement, ResultCallback onResult) override;

    // What the game did, for tests and the run summary.
    int InitializeCount() const { return _initializeCount; }
    const std::string& GameId() const { return _gameId; }
    bool TestMode() const { return _testMode; }
    int ShowCount() const { return _showCount; }
    // The settings of one placement, to change between shows; none when unknown.
    Placement* FindPlacement(std::string_view id);

protected:
    void OnServiceReset() override;

private:
    struct State {
        Placement settings;
        bool ready = false;
    };
    State* Find(std::string_view id);
    const State* Find(std::string_view id) const;
    void ScheduleReady(State& state, float delay);
    void Fail(std::string_view placement, ResultCallback onResult, std::string_view why);
    void StartPlayback(State& state, ResultCallback onResult);
    void EndPlayback(State& state, ResultCallback onResult);
    void Deliver(std::string_view placement, Result result, const ResultCallback& onResult);

    Settings _settings;
    std::vector<State> _placements;
    bool _initialized = false;
    bool _showing = false;
    bool _pausedApplication = false;
    int _initializeCount = 0;
    int _showCount = 0;
    std::string _gameId;
    bool _testMode = false;
};
