#pragma once
#include "core/Achievement.h"

// An achievement with a number of steps: the reported value of the main key is the progress,
// the growth since the last counted value goes to the games service as steps, and reaching the
// total unlocks it. Lower values than the one counted are ignored.
class AchievementIncremental : public Achievement {
public:
    // Unless already unlocked, starts from the manager's progress for it (the stored value of
    // the main key, or the games service's steps when signed in).
    AchievementIncremental(AchievementManager& manager, std::string name, std::string id, std::vector<std::string> keys,
                           int total);

    int Total() const { return _total; }
    int Current() const { return _current; }

    void Report(std::string_view key, const JsonValue& args) override;
    // Sends the missing steps.
    void UnlockAchievement() override;

private:
    int _total = 0;
    int _current = 0;
};
