/*
 * Holds the one-shot rule and hands unlocks and steps to the manager, which keeps the lasting
 * record; the object itself carries just a completed flag.
 */
#include "core/Achievement.h"

#include <utility>

#include "core/AchievementManager.h"
#include "platform/math/Mathf.h"

Achievement::Achievement(AchievementManager& manager, std::string name, std::string id, std::vector<std::string> keys)
    : _manager(manager), _name(std::move(name)), _id(std::move(id)), _keys(std::move(keys)) {
    // Read once here, so the manager's unlocked ids have to be restored before achievements are
    // built.
    _completed = _manager.IsUnlockedId(_id);
}

void Achievement::Report(std::string_view key, const JsonValue& args) {
    if (_completed || !IsMainKey(key) || args.IsNull()) return;
    // An integer 1 reaches it, while a float 0.4 rounds to 0 and leaves it open.
    if (args.IsBool())
        _completed = *args.GetBool();
    else if (args.IsInt())
        _completed = *args.GetInt() > 0;
    else if (args.IsFloat())
        _completed = Mathf::RoundToInt(*args.GetFloat()) > 0;
    if (_completed) UnlockAchievement();
}

void Achievement::UnlockAchievement() { _manager.UnlockAchievement(*this); }

bool Achievement::IsAchievementUnlocked() const { return _manager.IsAchievementUnlocked(*this); }

void Achievement::IncrementAchievement(int steps, int current, int total) {
    if (steps != 0) _manager.IncrementAchievement(*this, steps, current, total);
}
