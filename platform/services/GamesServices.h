#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/services/GamesServicesAchievement.h"

// The games-services SDK: sign-in and achievements (load, unlock, increment, show). Every
// answer is delivered on the main thread in a later frame than the call that asked for it, so
// handlers may change game state without locks and never run inside the caller.
//
// Cloud saved games belong to the same SDK and sign-in; they are a separate interface that asks
// this one whether the player is signed in.
class GamesServices {
public:
    enum class Status { Success, NotSignedIn, Failed };
    using SignInCallback = std::function<void(bool signedIn)>;
    using StatusCallback = std::function<void(Status)>;
    using AchievementsCallback = std::function<void(Status, const std::vector<GamesServicesAchievement>&)>;

    virtual ~GamesServices() = default;

    // The SDK's own debug log (the game turns it on only in its beta configuration).
    virtual void SetDebugLog(bool on) = 0;
    virtual bool IsDebugLog() const = 0;

    virtual void SignIn(SignInCallback onResult) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void SignOut() = 0;

    // Every achievement of the game with the player's progress. Not signed in: NotSignedIn and
    // an empty list.
    virtual void LoadAchievements(AchievementsCallback onLoaded) = 0;
    // Callbacks may be empty.
    virtual void UnlockAchievement(std::string_view id, StatusCallback onDone) = 0;
    virtual void IncrementAchievement(std::string_view id, int steps, StatusCallback onDone) = 0;
    // The SDK's own achievements screen.
    virtual void ShowAchievementsUI() = 0;

    // "success", "not signed in", "failed".
    static const char* StatusName(Status status);

    // The SDK the game talks to: the installed one, else a local emulation with its default
    // settings, made on first use.
    static std::shared_ptr<GamesServices> Current();
    // Installs `services` for the process; none goes back to the default emulation.
    static void Install(std::shared_ptr<GamesServices> services);
};
