#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AndroidInterop.h"

// The few device operations the game needs beyond the engine: how many of a set of apps are
// installed (the bonus for sibling apps), store and social pages, and leaving the app. Links
// and package ids come from the game's settings (GameConfig); Globals::GooglePlay picks the
// store's link form. Main thread only.
class StaticInterop {
public:
    StaticInterop() = delete;

    // How many (installed package, id) pairs match: an id given twice counts twice.
    static int AppsInstalled(const std::vector<std::string>& appids);
    // Opens the store page of `id`; with cleanAppCache the next AppsInstalled reads the
    // installed packages again (the player may be about to install that app).
    static void ShowAppStorePage(std::string_view id, bool cleanAppCache);
    // The store page of the game itself.
    static void CallShowDetailStorePage();
    // The game's social page: inside the social network's app when it is installed, else on the web.
    static void CallOpenFacebookProfile();
    // Ends the app.
    static void Quit();

    // The interop in use: the one set here, else AndroidInterop::Current(). Setting one (or
    // none) also drops the cached package list.
    static void SetInterop(std::shared_ptr<AndroidInterop> interop);
    // Drops the cached package list (tests).
    static void Reset();

private:
    static AndroidInterop& Interop();
    static void OpenStorePage(std::string_view id);

    // The installed packages as first read; kept for the process until a store page drops it.
    static inline std::optional<std::vector<std::string>> gAppList;
    static inline std::shared_ptr<AndroidInterop> _interop;
};
