/*
 * Collects restore callbacks and runs them on request.
 */
#include "platform/engine/SettingsReset.h"

#include <vector>

namespace {
// Made on first use and never freed, so registration works in any order of static initialisation.
std::vector<std::function<void()>>& Resets() {
    static auto* resets = new std::vector<std::function<void()>>();
    return *resets;
}
}  // namespace

void SettingsReset::Add(std::function<void()> restore) { Resets().push_back(std::move(restore)); }

void SettingsReset::RestoreAll() {
    for (const auto& restore : Resets()) restore();
}
