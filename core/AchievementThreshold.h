#pragma once
#include "core/Achievement.h"

// Reached when the main key's value, rounded to a whole number, passes a bound: above it, or
// at least it when `inclusive`.
class AchievementThreshold : public Achievement {
public:
    AchievementThreshold(AchievementManager& manager, std::string name, std::string id, std::vector<std::string> keys,
                         int bound, bool inclusive);

    void Report(std::string_view key, const JsonValue& args) override;

private:
    int _bound = 0;
    bool _inclusive = false;
};
