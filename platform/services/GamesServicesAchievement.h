#pragma once
#include <string>

// One achievement as the games service reports it.
struct GamesServicesAchievement {
    std::string id;
    std::string name;
    bool incremental = false;
    int currentSteps = 0;  // incremental ones only
    int totalSteps = 0;    // incremental ones only; 0 when the service does not know a total
    bool unlocked = false;
};
