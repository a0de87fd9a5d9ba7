/*
 * Answers package queries from a list in memory, and logs and records links and exit requests so
 * that they can be examined afterwards. The package editors change the same list that
 * InstalledPackages returns by value, so a result fetched earlier does not change with them.
 */
#include "platform/services/LocalAndroidInterop.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/ServiceSettings.h"

LocalAndroidInterop::Settings LocalAndroidInterop::Settings::FromJson(const JsonDict& dict) {
    Settings s;
    ServiceSettings::Read(dict, "installedPackages", s.installedPackages, "LocalAndroidInterop");
    return s;
}

LocalAndroidInterop::LocalAndroidInterop() = default;

LocalAndroidInterop::LocalAndroidInterop(Settings settings) : _settings(std::move(settings)) {}

std::vector<std::string> LocalAndroidInterop::InstalledPackages() {
    ++_packageReads;
    return _settings.installedPackages;
}

void LocalAndroidInterop::OpenUrl(std::string_view url) {
    _opened.emplace_back(url);
    Log::Info("LocalAndroidInterop: open " + std::string(url));
}

void LocalAndroidInterop::ExitApp() {
    _exitRequested = true;
    Log::Info("LocalAndroidInterop: exit");
    Engine::Quit();
}

void LocalAndroidInterop::SetInstalledPackages(std::vector<std::string> packages) {
    _settings.installedPackages = std::move(packages);
}

void LocalAndroidInterop::AddPackage(std::string_view package) { _settings.installedPackages.emplace_back(package); }

// std::remove shifts the names to keep forward and erase cuts off the rest. Duplicates left by
// AddPackage go together, and a name not in the list changes nothing.
void LocalAndroidInterop::RemovePackage(std::string_view package) {
    auto& list = _settings.installedPackages;
    list.erase(std::remove(list.begin(), list.end(), package), list.end());
}
