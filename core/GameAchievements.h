#pragma once
#include <string_view>
#include <vector>

class AchievementManager;

// The game's 27 achievements as one table, in the order of registration (the order in which
// they join the listener lists, and so the order of unlocks from one report). Most differ only
// in key and bound; the two special ones have classes of their own. Each name is mapped to
// its games-services id by the settings file (GameConfig::AchievementId).
class GameAchievements {
public:
    enum class Kind { OneShot, Threshold, Incremental, AllEmergencies, Firefighter };
    struct Rule {
        std::string_view name;
        Kind kind;
        std::string_view key;    // main key (the special ones have their own keys)
        int bound = 0;           // Threshold: the bound; Incremental: the total
        bool inclusive = false;  // Threshold: reached at the bound itself
    };

    static const std::vector<Rule>& Table();
    // Makes every achievement of the table and adds it to `manager`, in table order.
    static void RegisterAchievements(AchievementManager& manager);
};
