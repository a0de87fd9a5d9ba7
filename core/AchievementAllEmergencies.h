#pragma once
#include "core/Achievement.h"

// Reached once a fire of each category has been put out: the last values of "cat1", "cat2"
// and "cat3" are all above 0. The stored values are replayed at registration, so the three
// counts come back from the saved progress.
class AchievementAllEmergencies : public Achievement {
public:
    AchievementAllEmergencies(AchievementManager& manager, std::string name, std::string id);

    void Report(std::string_view key, const JsonValue& args) override;

private:
    int _cat1 = 0;
    int _cat2 = 0;
    int _cat3 = 0;
};
