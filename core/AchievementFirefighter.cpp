/*
 * Measures how far the fire total has grown from a starting total that a refill clears and the
 * next fire report sets.
 */
#include "core/AchievementFirefighter.h"

#include <utility>

#include "core/AchievementManager.h"

AchievementFirefighter::AchievementFirefighter(AchievementManager& manager, std::string name, std::string id)
    : Achievement(manager, std::move(name), std::move(id), {"fires", "hydrant", "suppressant"}) {
    _begin = _manager.GetIntProgress(_id);
}

void AchievementFirefighter::Report(std::string_view key, const JsonValue& args) {
    if (_completed) return;
    if (key == "hydrant" || key == "suppressant") {
        _begin = 0;
        // Stored without reporting, so the cleared start is saved but no listener runs.
        _manager.TrackProgress(_id, 0);
    } else if (key == "fires") {
        const int n = AchievementManager::ToInt(args);
        if (_begin != 0) {
            // A start of 12 completes at 21; the wider type keeps the subtraction from
            // overflowing.
            if (static_cast<long long>(n) - _begin >= 9) {
                _completed = true;
                UnlockAchievement();
            }
        } else {
            _begin = n;
            _manager.TrackProgress(_id, n);
        }
    }
}
