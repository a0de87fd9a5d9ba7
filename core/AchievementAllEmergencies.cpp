/*
 * Remembers the last value of each of three keys and completes when all are above 0, in whatever
 * order they arrive.
 */
#include "core/AchievementAllEmergencies.h"

#include <utility>

#include "core/AchievementManager.h"

AchievementAllEmergencies::AchievementAllEmergencies(AchievementManager& manager, std::string name, std::string id)
    : Achievement(manager, std::move(name), std::move(id), {"cat1", "cat2", "cat3"}) {}

void AchievementAllEmergencies::Report(std::string_view key, const JsonValue& args) {
    if (_completed) return;
    if (key == "cat1")
        _cat1 = AchievementManager::ToInt(args);
    else if (key == "cat2")
        _cat2 = AchievementManager::ToInt(args);
    else if (key == "cat3")
        _cat3 = AchievementManager::ToInt(args);
    // With 4, 0 and 2 nothing happens; a later "cat2" of 1 completes it.
    if (_cat1 > 0 && _cat2 > 0 && _cat3 > 0) {
        _completed = true;
        UnlockAchievement();
    }
}
