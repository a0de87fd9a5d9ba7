#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonDict.h"
#include "platform/services/AndroidInterop.h"

// The interop on a desktop or in a test: the installed packages come from a setting, links are
// logged ("LocalAndroidInterop: open <link>") and remembered but never opened, and leaving the
// app asks the engine's loop to end.
class LocalAndroidInterop final : public AndroidInterop {
public:
    struct Settings {
        std::vector<std::string> installedPackages;

        // {"installedPackages": [package ids]}.
        static Settings FromJson(const JsonDict& dict);
    };

    LocalAndroidInterop();
    explicit LocalAndroidInterop(Settings settings);

    std::vector<std::string> InstalledPackages() override;
    void OpenUrl(std::string_view url) override;
    void ExitApp() override;

    // Install or remove an app "on the device" (a test, or a bonus being tried out).
    void SetInstalledPackages(std::vector<std::string> packages);
    void AddPackage(std::string_view package);
    void RemovePackage(std::string_view package);

    // What the game did.
    const std::vector<std::string>& OpenedUrls() const { return _opened; }
    int PackageReads() const { return _packageReads; }
    bool ExitRequested() const { return _exitRequested; }

private:
    Settings _settings;
    std::vector<std::string> _opened;
    int _packageReads = 0;
    bool _exitRequested = false;
};
