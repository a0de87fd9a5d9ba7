/*
 * Emulates sign-in and achievements in memory. Sign-in, load, unlock and increment each post a
 * delayed answer, and the signed-in state and the record are looked at when that answer runs, not
 * when the call is made. The Apply methods change the record and return a status, which the posted
 * code logs before handing it to the caller's callback. A reset puts the record back to the list
 * in the settings.
 */
#include "platform/services/GamesServicesLocal.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/json/JsonDictEntry.h"
#include "platform/json/JsonValue.h"
#include "platform/services/ServiceSettings.h"

namespace {
constexpr std::string_view kOwner = "GamesServicesLocal";
}

GamesServicesLocal::Settings GamesServicesLocal::Settings::FromJson(const JsonDict& dict) {
    Settings s;
    ServiceSettings::Read(dict, "signInSucceeds", s.signInSucceeds, kOwner);
    ServiceSettings::Read(dict, "signInSeconds", s.signInSeconds, kOwner);
    ServiceSettings::Read(dict, "answerSeconds", s.answerSeconds, kOwner);
    ServiceSettings::Read(dict, "loadFails", s.loadFails, kOwner);
    ServiceSettings::Read(dict, "acceptUnknownIds", s.acceptUnknownIds, kOwner);
    ServiceSettings::Read(dict, "debugLog", s.debugLog, kOwner);
    const JsonValue* list = dict.Find("achievements");
    if (list && !list->IsDict()) ServiceSettings::Warn(kOwner, "achievements", "a dictionary");
    if (!list || !list->IsDict()) return s;
    for (const JsonDictEntry& entry : list->AsDict()) {
        // An entry that is no dictionary comes out null here and is skipped with a warning; the
        // entries after it are still read.
        const JsonDict a = entry.Value().AsDict();
        if (a.IsNull()) {
            ServiceSettings::Warn(kOwner, entry.Key(), "a dictionary");
            continue;
        }
        GamesServicesAchievement record;
        record.id = entry.Key();
        ServiceSettings::Read(a, "name", record.name, kOwner);
        ServiceSettings::Read(a, "totalSteps", record.totalSteps, kOwner);
        ServiceSettings::Read(a, "currentSteps", record.currentSteps, kOwner);
        ServiceSettings::Read(a, "unlocked", record.unlocked, kOwner);
        // Derived from the total, not read from the settings: a total of 50 makes the achievement
        // incremental, while 0 or less makes it a standard one without steps.
        record.incremental = record.totalSteps > 0;
        if (!record.incremental) record.currentSteps = 0;
        // The inner max keeps the upper bound at 0 or above, since std::clamp is undefined when
        // the bounds cross. With a total of 50, 70 steps become 50 and -5 become 0.
        record.currentSteps = std::clamp(record.currentSteps, 0, std::max(0, record.totalSteps));
        s.achievements.push_back(std::move(record));
    }
    return s;
}

GamesServicesLocal::GamesServicesLocal() : GamesServicesLocal(Settings()) {}

// Runs the reset itself, so a new instance starts in the same state as one that has been reset.
GamesServicesLocal::GamesServicesLocal(Settings settings) : _settings(std::move(settings)) { OnServiceReset(); }

// Copies the start state from _settings. Achievements edited through GetSettings therefore reach
// the record at the next reset, not at once.
void GamesServicesLocal::OnServiceReset() {
    _records = _settings.achievements;
    _signedIn = false;
    _debugLog = _settings.debugLog;
    _signInCount = _unlockCount = _incrementCount = _showCount = 0;
}

void GamesServicesLocal::Debug(const std::string& line) const {
    if (_debugLog) Log::Debug(std::string(kOwner) + ": " + line);
}

// --- Sign-in -------------------------------------------------------------------------------

void GamesServicesLocal::SignIn(SignInCallback onResult) {
    ++_signInCount;
    Debug("sign-in started");
    // signInSucceeds is read when the answer fires, so a change made during the wait still counts.
    // _signedIn is set before the callback, which can thus rely on IsSignedIn.
    Post(_settings.signInSeconds, [this, onResult = std::move(onResult)] {
        _signedIn = _settings.signInSucceeds;
        Debug(_signedIn ? "signed in" : "sign-in failed");
        if (onResult) onResult(_signedIn);
    });
}

void GamesServicesLocal::SignOut() {
    _signedIn = false;
    Debug("signed out");
}

// --- Achievements --------------------------------------------------------------------------

GamesServicesAchievement* GamesServicesLocal::FindRecord(std::string_view id) {
    for (GamesServicesAchievement& r : _records)
        if (r.id == id) return &r;
    return nullptr;
}

// The cast merely reuses FindRecord's search, which changes nothing. The pointer leads into
// _records, so don't keep it: an added achievement or a reset can invalidate it.
const GamesServicesAchievement* GamesServicesLocal::Find(std::string_view id) const {
    return const_cast<GamesServicesLocal*>(this)->FindRecord(id);
}

void GamesServicesLocal::Answer(StatusCallback onDone, Status status) {
    if (onDone) onDone(status);
}

void GamesServicesLocal::LoadAchievements(AchievementsCallback onLoaded) {
    Post(_settings.answerSeconds, [this, onLoaded = std::move(onLoaded)] {
        Status status = Status::Success;
        if (!_signedIn)
            status = Status::NotSignedIn;
        else if (_settings.loadFails)
            status = Status::Failed;
        Debug(std::string("load achievements: ") + StatusName(status));
        // A named list lets both sides of the conditional below be lvalues, so the callback gets a
        // reference to _records itself and no copy is made.
        static const std::vector<GamesServicesAchievement> none;
        if (onLoaded) onLoaded(status, status == Status::Success ? _records : none);
    });
}

// Unlocking twice succeeds both times and leaves the same record. An accepted unknown id also
// serves as the new achievement's name.
GamesServices::Status GamesServicesLocal::ApplyUnlock(const std::string& id) {
    if (!_signedIn) return Status::NotSignedIn;
    GamesServicesAchievement* r = FindRecord(id);
    if (!r) {
        if (!_settings.acceptUnknownIds) return Status::Failed;
        _records.push_back(GamesServicesAchievement{id, id, false, 0, 0, false});
        // Taken after push_back, which may move the vector's elements.
        r = &_records.back();
    }
    r->unlocked = true;
    if (r->incremental && r->totalSteps > 0) r->currentSteps = r->totalSteps;
    return Status::Success;
}

// The step check comes before the lookup, so an increment of 0 with an unknown id fails without
// adding a record.
GamesServices::Status GamesServicesLocal::ApplyIncrement(const std::string& id, int steps) {
    if (!_signedIn) return Status::NotSignedIn;
    if (steps <= 0) return Status::Failed;
    GamesServicesAchievement* r = FindRecord(id);
    if (!r) {
        if (!_settings.acceptUnknownIds) return Status::Failed;
        _records.push_back(GamesServicesAchievement{id, id, true, 0, 0, false});
        r = &_records.back();
    }
    if (!r->incremental) return Status::Failed;
    if (r->unlocked) return Status::Success;
    // Added in long long, because the sum could overflow an int before it is capped. With 8 of 10
    // steps, an increment of 5 gives 13, is cut to 10 and unlocks.
    const long long sum = static_cast<long long>(r->currentSteps) + steps;
    if (r->totalSteps > 0) {
        r->currentSteps = static_cast<int>(std::min<long long>(sum, r->totalSteps));
        if (r->currentSteps >= r->totalSteps) r->unlocked = true;
    } else {
        r->currentSteps = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
    }
    return Status::Success;
}

void GamesServicesLocal::UnlockAchievement(std::string_view id, StatusCallback onDone) {
    ++_unlockCount;
    // The id is copied into a string because the characters behind the view may be gone when the
    // answer runs.
    Post(_settings.answerSeconds, [this, id = std::string(id), onDone = std::move(onDone)] {
        const Status status = ApplyUnlock(id);
        Debug("unlock " + id + ": " + StatusName(status));
        Answer(onDone, status);
    });
}

void GamesServicesLocal::IncrementAchievement(std::string_view id, int steps, StatusCallback onDone) {
    ++_incrementCount;
    Post(_settings.answerSeconds, [this, id = std::string(id), steps, onDone = std::move(onDone)] {
        const Status status = ApplyIncrement(id, steps);
        Debug("increment " + id + " by " + std::to_string(steps) + ": " + StatusName(status));
        Answer(onDone, status);
    });
}

void GamesServicesLocal::ShowAchievementsUI() {
    ++_showCount;
    Log::Info(std::string(kOwner) + ": achievements shown");
}
