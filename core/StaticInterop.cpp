/*
 * Sends device requests through one AndroidInterop and keeps the installed packages between calls,
 * so counting apps does not query the device each time. The kept list is dropped by SetInterop, by
 * Reset, or by a store page opened with cleanAppCache.
 */
#include "core/StaticInterop.h"

#include <utility>

#include "core/GameConfig.h"
#include "core/Globals.h"
#include "platform/engine/Log.h"

AndroidInterop& StaticInterop::Interop() {
    // One set through SetInterop wins; without it a current interop must already be installed,
    // since the pointer is dereferenced here.
    if (_interop) return *_interop;
    return *AndroidInterop::Current();  // the process keeps the installed one alive
}

void StaticInterop::SetInterop(std::shared_ptr<AndroidInterop> interop) {
    _interop = std::move(interop);
    gAppList.reset();
}

void StaticInterop::Reset() { gAppList.reset(); }

int StaticInterop::AppsInstalled(const std::vector<std::string>& appids) {
    // An empty list still counts as read; only a reset optional leads to a new query.
    if (!gAppList) gAppList = Interop().InstalledPackages();
    int count = 0;
    for (const std::string& package : *gAppList)
        for (const std::string& id : appids)
            if (package == id) ++count;
    return count;
}

void StaticInterop::OpenStorePage(std::string_view id) {
    const GameConfig& config = GameConfig::Current();
    const std::string& prefix = Globals::GooglePlay ? config.storeLinkGooglePlay : config.storeLinkAmazon;
    Interop().OpenUrl(prefix + std::string(id));
}

void StaticInterop::ShowAppStorePage(std::string_view id, bool cleanAppCache) {
    if (cleanAppCache) gAppList.reset();
    OpenStorePage(id);
}

void StaticInterop::CallShowDetailStorePage() { OpenStorePage(GameConfig::Current().packageId); }

void StaticInterop::CallOpenFacebookProfile() {
    const GameConfig& config = GameConfig::Current();
    // A fresh read: the cached list is for the sibling-app bonus only.
    for (const std::string& package : Interop().InstalledPackages()) {
        if (package == config.socialAppPackage) {
            Interop().OpenUrl(config.socialAppLink);
            // Stops at the first match, so the web page is not opened as well.
            return;
        }
    }
    Interop().OpenUrl(config.socialWebLink);
}

void StaticInterop::Quit() {
    Log::Info("StaticInterop: quit");
    Interop().ExitApp();
}
