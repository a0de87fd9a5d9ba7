/*
 * Walks the animators and then the clip players once per frame, and delivers clip events to
 * components. Handlers may create or destroy objects while they run, so the walks use indices and
 * event targets are held as Refs. The set of warned keys is shared by all callers of WarnOnce and
 * lasts until OnReset.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/engine/Ref.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

void AnimationSystem::EnsureRegistered() {
    // The static's initialiser runs once, so further calls add no second system.
    static AnimationSystem* system = [] {
        auto* s = new AnimationSystem();
        Engine::AddSystem(s);
        return s;
    }();
    (void)system;
}

void AnimationSystem::Animate() {
    const float dt = Time::deltaTime;
    // Animators made during this walk (by an event) first evaluate in the next frame.
    const auto& animators = Animator::All();
    const std::size_t count = animators.size();
    // The second bound guards against the list shrinking when a handler destroys animators.
    for (std::size_t i = 0; i < count && i < animators.size(); ++i) {
        Animator* a = animators[i];
        if (a->isActiveAndEnabled()) a->Evaluate(dt);
    }
    const auto& players = Animation::All();
    // Counted after the animators have run, so a player they added to the list steps in this same
    // frame.
    const std::size_t playerCount = players.size();
    for (std::size_t i = 0; i < playerCount && i < players.size(); ++i) {
        Animation* p = players[i];
        if (p->isActiveAndEnabled()) p->Step(dt);
    }
}

namespace {
std::set<std::string>& WarnedNames() {
    static auto* names = new std::set<std::string>();
    return *names;
}
}  // namespace

void AnimationSystem::OnReset() { WarnedNames().clear(); }

void AnimationSystem::WarnOnce(const std::string& key, const std::string& line) {
    if (WarnedNames().insert(key).second) Log::Warning(line);
}

void AnimationSystem::SendEvent(SceneObject& object, const Component* skip, const std::string& function,
                                const std::string& clip) {
    // A copy, because a handler may add or remove components; each Ref is tested again just before
    // its call.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components())
        if (c.get() != skip) targets.emplace_back(c.get());
    // The handler stands left of the ||, so later components still get the event after one has
    // taken it. One that throws does not count as a taker.
    bool taken = false;
    for (const Ref<Component>& ref : targets)
        if (Component* c = ref.get())
            Call(c, "OnAnimationEvent", [&] { taken = c->OnAnimationEvent(function) || taken; });
    if (!taken)
        WarnOnce("event/" + clip + "/" + function, "Animation: nothing on '" + object.name + "' takes the event '" +
                                                       function + "' of clip '" + clip + "'");
}

void AnimationSystem::Report(Component* c, const char* moment, const char* what) {
    // The component may have been destroyed by the very handler that threw.
    const std::string owner = c && c->IsAlive() ? c->name() : std::string("?");
    Log::Error(std::string("Animation: exception in ") + moment + " of '" + owner + "': " + what);
}
