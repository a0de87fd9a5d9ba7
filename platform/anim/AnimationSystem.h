#pragma once
#include <exception>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EngineSystem.h"

class SceneObject;

// Animation's turn in the frame, after Update (and the routines and timers that follow it)
// and before LateUpdate: every enabled animator on an active object evaluates by the frame's
// game time, in creation order, then every playing timed clip player. Registers itself when
// the first animator or player is made.
class AnimationSystem : public EngineSystem {
public:
    static void EnsureRegistered();
    void Animate() override;
    void OnReset() override;

    // Calls a moment of a component for the animation code, keeping exceptions inside it.
    template <class F>
    static void Call(Component* c, const char* moment, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Report(c, moment, e.what());
        } catch (...) {
            Report(c, moment, "unknown exception");
        }
    }

    // Sends a clip's event to the components of `object` (but `skip`); a name that no
    // component takes logs a warning, once per clip and name.
    static void SendEvent(SceneObject& object, const Component* skip, const std::string& function,
                          const std::string& clip);
    static void WarnOnce(const std::string& key, const std::string& line);

private:
    AnimationSystem() : EngineSystem(SystemOrder::Animation) {}
    static void Report(Component* c, const char* moment, const char* what);
};
