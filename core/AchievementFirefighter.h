#pragma once
#include "core/Achievement.h"

// Nine fires on one filling: reached when the fire total has grown by 9 or more since the first
// fire report after the last refill at a hydrant or suppressant purchase (or since tracking
// began). The starting total is kept in the progress under the achievement's own id, so it
// survives a restart; stored values of its keys are not replayed.
class AchievementFirefighter : public Achievement {
public:
    AchievementFirefighter(AchievementManager& manager, std::string name, std::string id);

    int Begin() const { return _begin; }

    void Initialize(std::string_view, const JsonValue&) override {}
    void Report(std::string_view key, const JsonValue& args) override;

private:
    int _begin = 0;  // 0: waiting for the next fire report
};
