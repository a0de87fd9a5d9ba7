#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonDict.h"
#include "platform/services/GamesServices.h"
#include "platform/services/LocalService.h"

// The games service as it behaves on a device without network, with its player record kept in
// memory for the run: sign-in answers after a while with the configured result; achievement
// calls answer after a short while and change the record when they answer, in the order they
// were made, so a load that follows an unlock sees it. Every answer comes in a later frame
// (LocalService), never inside the call.
//
// Ids the settings do not list are accepted when `acceptUnknownIds` is set (the default): an
// unlock adds a standard achievement, an increment an incremental one without a known total
// (it counts steps but never unlocks by them). With the setting off they fail.
//
// Rules of the real service kept here: calls made while not signed in answer NotSignedIn and
// change nothing; an increment needs steps above 0 and an incremental achievement; steps stop
// at the total, and reaching it unlocks; unlocking an incremental achievement fills its steps.
class GamesServicesLocal final : public GamesServices, public LocalService {
public:
    struct Settings {
        bool signInSucceeds = true;
        float signInSeconds = 0.5f;  // from SignIn to its answer
        float answerSeconds = 0.1f;  // from an achievement call to its answer
        bool loadFails = false;      // LoadAchievements answers Failed
        bool acceptUnknownIds = true;
        bool debugLog = false;
        // What the service holds for the player at start (after every Engine::Reset as well).
        std::vector<GamesServicesAchievement> achievements;

        // Over the defaults: {"signInSucceeds", "signInSeconds", "answerSeconds", "loadFails",
        // "acceptUnknownIds", "debugLog", "achievements": {"<id>": {"name", "totalSteps" (above
        // 0 makes it incremental), "currentSteps", "unlocked"}}}.
        static Settings FromJson(const JsonDict& dict);
    };

    GamesServicesLocal();
    explicit GamesServicesLocal(Settings settings);

    void SetDebugLog(bool on) override { _debugLog = on; }
    bool IsDebugLog() const override { return _debugLog; }
    void SignIn(SignInCallback onResult) override;
    bool IsSignedIn() const override { return _signedIn; }
    void SignOut() override;
    void LoadAchievements(AchievementsCallback onLoaded) override;
    void UnlockAchievement(std::string_view id, StatusCallback onDone) override;
    void IncrementAchievement(std::string_view id, int steps, StatusCallback onDone) override;
    void ShowAchievementsUI() override;

    // The service's record, for tests and the run summary.
    const std::vector<GamesServicesAchievement>& Records() const { return _records; }
    const GamesServicesAchievement* Find(std::string_view id) const;
    Settings& GetSettings() { return _settings; }
    int SignInCount() const { return _signInCount; }
    int UnlockCount() const { return _unlockCount; }  // calls made, answered or not
    int IncrementCount() const { return _incrementCount; }
    int ShowCount() const { return _showCount; }

protected:
    void OnServiceReset() override;

private:
    GamesServicesAchievement* FindRecord(std::string_view id);
    Status ApplyUnlock(const std::string& id);
    Status ApplyIncrement(const std::string& id, int steps);
    void Answer(StatusCallback onDone, Status status);
    void Debug(const std::string& line) const;

    Settings _settings;
    std::vector<GamesServicesAchievement> _records;
    bool _signedIn = false;
    bool _debugLog = false;
    int _signInCount = 0;
    int _unlockCount = 0;
    int _incrementCount = 0;
    int _showCount = 0;
};
