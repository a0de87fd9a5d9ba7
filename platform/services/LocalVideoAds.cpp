/*
 * Acts out video adverts as a chain of posted events around one shared _showing flag, so one
 * advert runs at a time. Initialize posts a readiness event for each placement. Show then either
 * uses up the ready video and posts StartPlayback, or goes through Fail; StartPlayback pauses the
 * game and posts EndPlayback, which resumes it, schedules the next video and delivers the result.
 * The events carry a placement id instead of a pointer and look the state up again when they run.
 */
#include "platform/services/LocalVideoAds.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/ServiceAudio.h"
#include "platform/json/JsonDictEntry.h"
#include "platform/json/JsonValue.h"
#include "platform/services/ServiceSettings.h"

namespace {
constexpr std::string_view kOwner = "LocalVideoAds";
}

LocalVideoAds::Settings::Settings() {
    Placement rewarded;
    rewarded.id = "rewardedVideo";
    Placement interstitial;
    interstitial.id = "video";
    interstitial.playSeconds = 3;
    placements = {rewarded, interstitial};
}

// Starts from the two built-in placements and merges into them by id: an entry "video" holding
// only playSeconds changes that one number, while an unknown id adds a placement with the
// Placement defaults.
LocalVideoAds::Settings LocalVideoAds::Settings::FromJson(const JsonDict& dict) {
    Settings s;
    ServiceSettings::Read(dict, "version", s.version, kOwner);
    ServiceSettings::Read(dict, "supported", s.supported, kOwner);
    ServiceSettings::Read(dict, "debugMode", s.debugMode, kOwner);
    ServiceSettings::Read(dict, "pausesApplication", s.pausesApplication, kOwner);
    const JsonValue* list = dict.Find("placements");
    if (list && !list->IsDict()) ServiceSettings::Warn(kOwner, "placements", "a dictionary");
    if (!list || !list->IsDict()) return s;
    for (const JsonDictEntry& entry : list->AsDict()) {
        const JsonDict p = entry.Value().AsDict();
        if (p.IsNull()) {
            ServiceSettings::Warn(kOwner, entry.Key(), "a dictionary");
            continue;
        }
        // Looked up afresh for each entry, because push_back may move the vector and leave an
        // older pointer dangling.
        Placement* target = nullptr;
        for (Placement& existing : s.placements)
            if (existing.id == entry.Key()) target = &existing;
        if (!target) {
            s.placements.push_back(Placement{});
            target = &s.placements.back();
            target->id = entry.Key();
        }
        ServiceSettings::Read(p, "readyAfter", target->readyAfter, kOwner);
        ServiceSettings::Read(p, "playSeconds", target->playSeconds, kOwner);
        ServiceSettings::Read(p, "reloadAfter", target->reloadAfter, kOwner);
        std::string result;
        ServiceSettings::Read(p, "result", result, kOwner);
        // An empty result is passed over without a warning, so the placement keeps the one it had.
        if (!result.empty() && !ParseResult(result, target->result))
            ServiceSettings::Warn(kOwner, "result", "finished, skipped or failed");
    }
    return s;
}

LocalVideoAds::LocalVideoAds() : LocalVideoAds(Settings()) {}

// The placements are copied into _placements, and playback works from those copies; FindPlacement
// returns the copy, so a change made through it takes effect.
LocalVideoAds::LocalVideoAds(Settings settings) : _settings(std::move(settings)) {
    for (const Placement& p : _settings.placements) _placements.push_back(State{p, false});
}

LocalVideoAds::~LocalVideoAds() {
    // A video cut off by the end of the emulation must not leave the game paused.
    if (_showing) ServiceAudio::Pause(false);
    if (_pausedApplication) Engine::SetApplicationPaused(false);
}

LocalVideoAds::State* LocalVideoAds::Find(std::string_view id) {
    for (State& s : _placements)
        if (s.settings.id == id) return &s;
    return nullptr;
}

const LocalVideoAds::State* LocalVideoAds::Find(std::string_view id) const {
    for (const State& s : _placements)
        if (s.settings.id == id) return &s;
    return nullptr;
}

LocalVideoAds::Placement* LocalVideoAds::FindPlacement(std::string_view id) {
    State* s = Find(id);
    return s ? &s->settings : nullptr;
}

// A repeated call is counted but keeps the first game id and mode and posts no second round of
// readiness events.
void LocalVideoAds::Initialize(std::string_view gameId, bool testMode) {
    ++_initializeCount;
    if (_initialized) {
        Log::Warning("LocalVideoAds: already initialised");
        return;
    }
    _initialized = true;
    _gameId = std::string(gameId);
    _testMode = testMode;
    Log::Info("LocalVideoAds: initialised game " + _gameId + (testMode ? " in test mode" : ""));
    for (State& s : _placements) ScheduleReady(s, s.settings.readyAfter);
}

void LocalVideoAds::ScheduleReady(State& state, float delay) {
    if (delay < 0) return;
    const std::string id = state.settings.id;
    Post(delay, [this, id] {
        if (State* s = Find(id)) {
            s->ready = true;
            Log::Info("LocalVideoAds: " + id + " ready");
        }
    });
}

bool LocalVideoAds::IsReady(std::string_view placement) const {
    const State* s = Find(placement);
    return _initialized && s && s->ready;
}

// The checks run in order and the first that applies gives the reason; the placement must be known
// before its state is read. A placement set to fail stays ready, because ready is cleared only
// after the last check.
void LocalVideoAds::Show(std::string_view placement, ResultCallback onResult) {
    ++_showCount;
    Log::Info("LocalVideoAds: show " + std::string(placement));
    State* s = Find(placement);
    if (!_initialized) return Fail(placement, std::move(onResult), "not initialised");
    if (_showing) return Fail(placement, std::move(onResult), "another advert is showing");
    if (!s) return Fail(placement, std::move(onResult), "unknown placement");
    if (!s->ready) return Fail(placement, std::move(onResult), "not ready");
    if (s->settings.result == Result::Failed) return Fail(placement, std::move(onResult), "show error");
    s->ready = false;
    // Set inside the call, although playback starts a frame later, so a second Show in the same
    // frame is already refused.
    _showing = true;
    const std::string id = s->settings.id;
    Post(0, [this, id, onResult = std::move(onResult)] {
        if (State* state = Find(id)) StartPlayback(*state, onResult);
    });
}

void LocalVideoAds::Fail(std::string_view placement, ResultCallback onResult, std::string_view why) {
    Log::Warning("LocalVideoAds: " + std::string(placement) + " cannot show: " + std::string(why));
    // The id is copied because the caller's string_view may be gone by the next frame.
    Post(0, [this, id = std::string(placement), onResult = std::move(onResult)] {
        Deliver(id, Result::Failed, onResult);
    });
}

void LocalVideoAds::StartPlayback(State& state, ResultCallback onResult) {
    ServiceAudio::Pause(true);
    // The application pause is taken only when nobody else holds it, and _pausedApplication
    // remembers that, so EndPlayback does not lift a pause set elsewhere.
    if (_settings.pausesApplication && !Engine::IsApplicationPaused()) {
        _pausedApplication = true;
        Engine::SetApplicationPaused(true);
    }
    const std::string id = state.settings.id;
    Post(state.settings.playSeconds, [this, id, onResult = std::move(onResult)] {
        if (State* s = Find(id)) EndPlayback(*s, onResult);
    });
}

void LocalVideoAds::EndPlayback(State& state, ResultCallback onResult) {
    // Cleared before the result is delivered, so the callback may show another ready placement at
    // once.
    _showing = false;
    ServiceAudio::Pause(false);
    if (_pausedApplication) {
        _pausedApplication = false;
        Engine::SetApplicationPaused(false);
    }
    // With the defaults, "video" shown at second 10 ends at about 13 and is ready again at about
    // 14.
    ScheduleReady(state, state.settings.reloadAfter);
    Deliver(state.settings.id, state.settings.result, onResult);
}

void LocalVideoAds::Deliver(std::string_view placement, Result result, const ResultCallback& onResult) {
    Log::Info("LocalVideoAds: " + std::string(placement) + " " + ResultName(result));
    if (onResult) onResult(result);
}

void LocalVideoAds::OnServiceReset() {
    // Engine::Reset has dropped the pending events and unpaused the application.
    if (_showing) ServiceAudio::Pause(false);
    _showing = false;
    _pausedApplication = false;
    // OnReset empties the queue before calling this, so the readiness events posted here survive.
    // Initialisation, game id and counters are kept.
    for (State& s : _placements) {
        s.ready = false;
        if (_initialized) ScheduleReady(s, s.settings.readyAfter);
    }
}
