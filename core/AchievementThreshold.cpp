/*
 * Unlocks when a reported value of the main key passes the bound; once completed, further reports
 * return at the first test.
 */
#include "core/AchievementThreshold.h"

#include <utility>

#include "core/AchievementManager.h"

AchievementThreshold::AchievementThreshold(AchievementManager& manager, std::string name, std::string id,
                                           std::vector<std::string> keys, int bound, bool inclusive)
    : Achievement(manager, std::move(name), std::move(id), std::move(keys)), _bound(bound), _inclusive(inclusive) {}

void AchievementThreshold::Report(std::string_view key, const JsonValue& args) {
    if (_completed || !IsMainKey(key)) return;
    const int n = AchievementManager::ToInt(args);
    if (_inclusive ? n >= _bound : n > _bound) {
        // Set before the unlock, so a report made from inside it returns at once.
        _completed = true;
        UnlockAchievement();
    }
}
