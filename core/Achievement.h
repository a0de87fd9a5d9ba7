#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonValue.h"

class AchievementManager;

// One achievement: its games-services id, the progress keys it listens to (the first is its
// main key) and whether it has been reached. The base class is the one-shot rule: a report of
// true on the main key, or of a 32-bit integer or float that rounds to more than 0, reaches it.
// Values of the save's kinds (64-bit integers, doubles) are ignored by this rule.
//
// Made by AchievementManager::Register from the rules table (GameAchievements); construction
// reads the manager's unlocked ids, so an achievement unlocked before starts as reached.
class Achievement {
public:
    Achievement(AchievementManager& manager, std::string name, std::string id, std::vector<std::string> keys);
    virtual ~Achievement() = default;
    Achievement(const Achievement&) = delete;
    Achievement& operator=(const Achievement&) = delete;

    // The rule's name in the table ("Achievement_5Fires"), which the settings file maps to the id.
    const std::string& Name() const { return _name; }
    const std::string& ID() const { return _id; }
    const std::vector<std::string>& Keys() const { return _keys; }
    bool Unlocked() const { return _completed; }

    virtual void Reset() {}
    // Replays a stored value when the achievement is registered.
    virtual void Initialize(std::string_view key, const JsonValue& arg) { Report(key, arg); }
    // A reported value of one of its keys.
    virtual void Report(std::string_view key, const JsonValue& args);
    // Records the unlock with the manager (and the games service, when signed in).
    virtual void UnlockAchievement();

    bool IsAchievementUnlocked() const;
    // Hands steps to the manager; nothing for 0 steps.
    void IncrementAchievement(int steps, int current, int total);

protected:
    bool IsMainKey(std::string_view key) const { return !_keys.empty() && _keys[0] == key; }

    AchievementManager& _manager;
    std::string _name;
    std::string _id;
    std::vector<std::string> _keys;
    bool _completed = false;
};
