#pragma once
#include <functional>
#include <tuple>

// Puts process-wide settings back to the values they start the process with on every
// Engine::Reset. A module defines one in the source file that uses its settings, naming every
// one of them, so whatever links the module also links their reset:
//   const SettingsReset kPhysicsSettings(Physics::gravity, Physics::queriesHitTriggers);
// The values are taken when the object is made, during static initialisation.
class SettingsReset {
public:
    template <class... T>
    explicit SettingsReset(T&... settings) {
        Add([&settings..., defaults = std::make_tuple(settings...)] { std::tie(settings...) = defaults; });
    }

    // Every registered reset, in registration order (Engine::Reset calls it).
    static void RestoreAll();

private:
    static void Add(std::function<void()> restore);
};
