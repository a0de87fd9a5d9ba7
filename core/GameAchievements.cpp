/*
 * Builds the achievement objects from a constant table and hands each to the manager.
 * RegisterAchievements walks the table once, looks up the id of each name in the settings and
 * picks the class by the rule's kind. Several rules share a key, such as "fires" or "vehicles", so
 * one report can concern more than one of them. The ids are read during the walk, so the settings
 * must be in place before it.
 */
#include "core/GameAchievements.h"

#include <memory>
#include <string>

#include "core/AchievementAllEmergencies.h"
#include "core/AchievementFirefighter.h"
#include "core/AchievementIncremental.h"
#include "core/AchievementManager.h"
#include "core/AchievementThreshold.h"
#include "core/GameConfig.h"

const std::vector<GameAchievements::Rule>& GameAchievements::Table() {
    using K = Kind;
    // Built on the first call and shared by later ones; its views point at string literals, which
    // live as long as the program. Without the trailing `true` a threshold must be exceeded: bound
    // 1 on "vehicles" needs a reported 2 and 9999 on "water" needs 10000, while 1000 with `true`
    // is met by 1000 itself.
    static const std::vector<Rule> table{
        {"Achievement_5Fires", K::Incremental, "fires", 5},
        {"Achievement_25Fires", K::Incremental, "fires", 25},
        {"Achievement_100Fires", K::Incremental, "fires", 100},
        {"Achievement_50Fires", K::Incremental, "fires", 50},
        {"Achievement_AllEmergencies", K::AllEmergencies, "cat1"},
        {"Achievement_DoubleForce", K::Threshold, "vehicles", 1},
        {"Achievement_DualTurbine", K::OneShot, "turbine"},
        {"Achievement_Explorer", K::Incremental, "distance", 1000},
        {"Achievement_FillUp", K::OneShot, "fuel"},
        {"Achievement_Firefighter", K::Firefighter, "fires"},
        {"Achievement_FirstFire", K::OneShot, "fires"},
        {"Achievement_FourOfAKind", K::Threshold, "vehicles", 3},
        {"Achievement_FreshLights", K::OneShot, "beacons"},
        {"Achievement_HighPressure", K::OneShot, "pressure"},
        {"Achievement_Hydrant", K::OneShot, "hydrant"},
        {"Achievement_ItsRaining", K::Threshold, "water", 9999},
        {"Achievement_MyColor", K::OneShot, "color"},
        {"Achievement_MyFive", K::Threshold, "vehicles", 4},
        {"Achievement_NewHoses", K::OneShot, "hoses"},
        {"Achievement_NoNeedForWater", K::OneShot, "all_suppressant"},
        {"Achievement_Polished", K::OneShot, "washed"},
        {"Achievement_Suppressant", K::OneShot, "suppressant"},
        {"Achievement_Traveler", K::Incremental, "distance", 100},
        {"Achievement_TriplePower", K::Threshold, "vehicles", 2},
        {"Achievement_WallOfWater", K::Threshold, "water", 99999},
        {"Achievement_WaterDroplets", K::Threshold, "water", 1000, true},
        {"Achievement_MoreWater", K::OneShot, "capacity"},
    };
    return table;
}

void GameAchievements::RegisterAchievements(AchievementManager& manager) {
    const GameConfig& config = GameConfig::Current();
    for (const Rule& rule : Table()) {
        std::string name(rule.name);
        // This is the name itself when the settings hold no id for it.
        std::string id = config.AchievementId(rule.name);
        std::vector<std::string> keys{std::string(rule.key)};
        std::shared_ptr<Achievement> a;
        // There is no default case: a Kind added to the enum needs its own case, or `a` stays null
        // and is handed to Add.
        switch (rule.kind) {
            case Kind::OneShot:
                a = std::make_shared<Achievement>(manager, name, id, keys);
                break;
            case Kind::Threshold:
                a = std::make_shared<AchievementThreshold>(manager, name, id, keys, rule.bound, rule.inclusive);
                break;
            case Kind::Incremental:
                a = std::make_shared<AchievementIncremental>(manager, name, id, keys, rule.bound);
                break;
            // The table's key is not passed on for this kind or the next; their constructors get
            // only the name and id.
            case Kind::AllEmergencies:
                a = std::make_shared<AchievementAllEmergencies>(manager, name, id);
                break;
            case Kind::Firefighter:
                a = std::make_shared<AchievementFirefighter>(manager, name, id);
                break;
        }
        manager.Add(std::move(a));
    }
}
