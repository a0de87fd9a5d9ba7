#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The few operations of the device's runtime that the game needs beyond the engine. Calls are
// synchronous and run on the main thread.
class AndroidInterop {
public:
    virtual ~AndroidInterop() = default;

    // The package names of the installed apps, in the order the device lists them (a fresh read
    // on every call).
    virtual std::vector<std::string> InstalledPackages() = 0;
    // Hands a link (a store page, a social page) to the system.
    virtual void OpenUrl(std::string_view url) = 0;
    // Ends the app at once.
    virtual void ExitApp() = 0;

    // The interop the game talks to: the installed one, else a local emulation with its default
    // settings, made on first use.
    static std::shared_ptr<AndroidInterop> Current();
    // Installs `interop` for the process; none goes back to the default emulation.
    static void Install(std::shared_ptr<AndroidInterop> interop);
};
