#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Achievement.h"
#include "core/QVTools.h"
#include "platform/json/JsonValue.h"
#include "platform/services/GamesServicesAchievement.h"

// Keeps the player's achievement progress: the last value reported under each progress key
// ("fires", "distance", "water", ...), which achievements are unlocked, and, while the player
// is signed in to the games service, reports unlocks and steps to it (GamesServices::Current).
// Progress and unlocks live in the save document's "Achievements", so they survive a restart
// without the service.
//
// One per process, made on first use. Values reported in this run are bools, 32-bit integers
// or floats; values read back from the save are what the JSON reader gives (bools, 64-bit
// integers, doubles), and the one-shot rule ignores those kinds.
class AchievementManager : public std::enable_shared_from_this<AchievementManager> {
public:
    static AchievementManager& Instance();
    // For tests: the next Instance() is a fresh manager; an answer of the games service still
    // pending for the old one is dropped.
    static void ResetInstance();

    AchievementManager() = default;
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    // Registers the achievements (rebuilding them from the stored progress and unlocks); signed
    // in, first loads the service's achievements once and registers when they have come.
    void Initialize(bool services);
    bool IsInitialized() const { return _initialized; }
    bool Services() const { return _services; }

    // Stores the value of `key` and reports it to the achievements listening to it.
    void SetProgress(std::string_view key, JsonValue args);
    // Adds to the stored value (taken as a whole number) and reports the sum.
    void AddProgress(std::string_view key, int value);
    // Adds to the stored value (taken as a double) and reports the sum as a float.
    void AddProgress(std::string_view key, float value);
    // Stores the value without reporting it.
    void TrackProgress(std::string_view key, JsonValue args);
    // The stored value as a whole number (rounded); 0 when there is none.
    int GetIntProgress(std::string_view key) const;
    // The stored value; null when there is none.
    JsonValue GetProgress(std::string_view key) const { return _progress.Get(key); }

    // Called with the Achievement (boxed as Achievement*, valid for the call) after every report
    // to a listener that is unlocked, also one unlocked earlier.
    void SetUnlockCallback(QVTools::CallbackArg callback) { _unlockCallback = std::move(callback); }

    // The save sub-document: {"升级": progress (when any), "解锁": unlocked ids (when any)}. A
    // copy: reading it back into this manager cannot clear the state it came from.
    JsonDict Serialize() const;
    // Restores progress and unlocks from such a document; a member that is missing (or of the
    // wrong kind) leaves its part as it was; nothing for a null dictionary. Achievements built
    // before keep their state until the next Initialize.
    void DeSerialize(const JsonDict& d);

    // Used by the achievements.
    void UnlockAchievement(Achievement& a);
    void IncrementAchievement(Achievement& a, int steps, int current, int total);
    bool IsAchievementUnlocked(const Achievement& a) const { return IsUnlockedId(a.ID()); }
    int GetAchievementProgress(const Achievement& a) const;
    bool IsUnlockedId(std::string_view id) const;

    // Registration: rebuilds every achievement from the rules table.
    void Register();
    void Add(std::shared_ptr<Achievement> a);

    // The service's record of an achievement (loaded when signed in); none when missing.
    const GamesServicesAchievement* GetAchievement(std::string_view id) const;
    // Empties progress, unlocks, the service cache and the listener lists.
    void Clear();

    // Every registered achievement in registration order.
    const std::vector<std::shared_ptr<Achievement>>& Achievements() const { return _all; }
    Achievement* FindByName(std::string_view name) const;
    // The ids unlocked so far, in order of unlocking (an entry restored from a save that was not
    // a text is an empty id).
    std::vector<std::string> UnlockedIds() const;
    // The listeners of a key, in registration order.
    std::vector<Achievement*> Listeners(std::string_view key) const;

    // A progress value as a whole number: bools as 1 or 0, fractions rounded (a half to the even
    // neighbour), saturated at the 32-bit range; numeric texts are read; anything else is 0.
    static int ToInt(const JsonValue& value);

private:
    void LocalUnlock(const std::string& id);
    void OnAchievementsLoaded(const std::vector<GamesServicesAchievement>& records);

    std::map<std::string, std::vector<std::shared_ptr<Achievement>>, std::less<>> _as;
    std::vector<std::shared_ptr<Achievement>> _all;
    JsonDict _progress;
    JsonList _unlocked;  // texts; an entry restored from a non-text element is null
    std::map<std::string, GamesServicesAchievement, std::less<>> _acache;
    QVTools::CallbackArg _unlockCallback;
    bool _initialized = false;
    bool _services = false;
    bool _loading = false;
};
