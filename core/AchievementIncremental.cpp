/*
 * Turns a growing total into steps for the manager, which records the unlock once the steps reach
 * the goal.
 */
#include "core/AchievementIncremental.h"

#include <utility>

#include "core/AchievementManager.h"
#include "core/ServiceState.h"

AchievementIncremental::AchievementIncremental(AchievementManager& manager, std::string name, std::string id,
                                               std::vector<std::string> keys, int total)
    : Achievement(manager, std::move(name), std::move(id), std::move(keys)), _total(total) {
    if (_completed) return;
    _current = _manager.GetAchievementProgress(*this);
    _completed = _current >= _total;
}

void AchievementIncremental::Report(std::string_view key, const JsonValue& args) {
    if (_completed || !IsMainKey(key)) return;
    const int n = AchievementManager::ToInt(args);
    if (n < _current) return;
    _completed = n >= _total;
    // Must run before _current moves on, as the steps are the difference: a count of 40 and a
    // report of 45 send 5.
    IncrementAchievement(ServiceState::Saturate(static_cast<long long>(n) - _current), _current, _total);
    _current = n;
}

void AchievementIncremental::UnlockAchievement() {
    // For an id already unlocked _current is still 0, so the full total is sent as steps.
    IncrementAchievement(ServiceState::Saturate(static_cast<long long>(_total) - _current), _current, _total);
}
