/*
 * Drives the frame loop and the life of objects and components, from registration through waking,
 * starting and per-frame calls to destruction and freeing. Everything works on the one state
 * returned by EngineCore::S(). The root and component lists are vectors of plain pointers in which
 * removal leaves a null, so indexes stay valid during a walk, and Compact closes the holes at the
 * end of the frame. Destruction under a WalkGuard marks things dead and parks them until the
 * outermost guard goes. Engine::Frame holds such a guard throughout, so the phases it runs in
 * order can step over whatever game code destroyed.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <thread>

#include "platform/engine/EngineCore.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsReset.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"

// ---------------------------------------------------------------------------------------------
// State

namespace {
// The clock and what the app says about the device; Engine::Reset puts them back.
const SettingsReset kEngineSettings(Time::time, Time::deltaTime, Time::unscaledTime, Time::unscaledDeltaTime,
                                    Time::fixedTime, Time::fixedDeltaTime, Time::maximumDeltaTime, Time::timeScale,
                                    Time::frameCount, Time::realtimeSinceStartup, Time::inFixedTimeStep,
                                    SystemInfo::systemMemorySize, SystemInfo::deviceModel,
                                    SystemInfo::graphicsDeviceName);
}  // namespace

// Built on first use and not deleted, so it can still be reached while other statics are torn
// down. The kept and prototype scenes sit outside `scenes` with handles -1 and -2, which the
// counter starting at 1 does not hand out, and Reset leaves both in place.
EngineCore::State& EngineCore::S() {
    static State* state = [] {
        auto* s = new State();
        s->keptScene = std::make_unique<Scene>("KeepAcrossScenes", -1);
        s->prototypeScene = std::make_unique<Scene>("Prototypes", -2);
        s->scenes.push_back(std::make_unique<Scene>("Untitled", s->nextSceneHandle++));
        s->activeScene = s->scenes.back().get();
        return s;
    }();
    return *state;
}

// The name is read only from a live component. One that was destroyed during its own moment, or a
// null one, is logged as '?'.
void EngineCore::ReportException(const Component* component, const char* moment, const char* what) {
    std::string owner = component && component->IsAlive() ? component->name() : std::string("?");
    Log::Error(std::string("Engine: exception in ") + moment + " of '" + owner + "': " + what);
}

// ---------------------------------------------------------------------------------------------
// Objects

Scene* EngineCore::NewObjectScene() {
    State& s = S();
    // A scene being built takes precedence over the active one, so objects made meanwhile belong
    // to it.
    return s.buildingScene ? s.buildingScene : s.activeScene;
}

// Keeps the rule that a new object is either in its parent's child list or in the root list, not
// in both.
void EngineCore::RegisterNew(SceneObject* object, Transform* parent) {
    State& s = S();
    object->_scene = NewObjectScene();
    if (parent) {
        // A new object has no pose kept and no children: it joins the parent as its last child
        // without passing through the root list.
        object->_transform->_parent = parent;
        parent->_children.push_back(object->_transform);
    } else {
        AddRoot(object);
    }
    // Inside a batch the object is only queued here; EndConstruction activates and wakes it
    // together with its neighbours.
    if (s.constructionDepth > 0) {
        object->_constructing = true;
        s.constructing.push_back(object);
    }
}

void EngineCore::AddRoot(SceneObject* object) {
    State& s = S();
    // The object remembers its slot so that RemoveRoot needs no search. Compact must update this
    // index whenever it moves an entry.
    object->_rootIndex = s.roots.size();
    s.roots.push_back(object);
}

void EngineCore::RemoveRoot(SceneObject* object) {
    State& s = S();
    // The slot must still hold this very object. After a removal the index is SIZE_MAX, which
    // fails the bound, so a second call changes nothing.
    if (object->_rootIndex < s.roots.size() && s.roots[object->_rootIndex] == object) {
        s.roots[object->_rootIndex] = nullptr;
        s.firstRootHole = std::min(s.firstRootHole, object->_rootIndex);
    }
    object->_rootIndex = SIZE_MAX;
}

// Tells whether a component belongs in a list, by the moment bits it carries. kAll has no case of
// its own and falls to the default, which accepts every component.
bool EngineCore::InList(const Component* c, int list) {
    switch (list) {
        case EngineCore::State::kUpdate:
            return c->_moments & Component::kUpdate;
        case EngineCore::State::kLate:
            return c->_moments & Component::kLateUpdate;
        case EngineCore::State::kFixed:
            return c->_moments & Component::kFixedUpdate;
        default:
            return true;
    }
}

// A component gets one slot per list it belongs to: one with only an Update lands in kAll and
// kUpdate. Appending during a walk is allowed, because walks fix their count beforehand.
void EngineCore::AddLive(Component* component) {
    State& s = S();
    for (int list = 0; list < State::kListCount; ++list) {
        if (!InList(component, list)) continue;
        component->_slots[list] = s.lists[list].size();
        s.lists[list].push_back(component);
    }
}

void EngineCore::RemoveLive(Component* component) {
    State& s = S();
    for (int list = 0; list < State::kListCount; ++list) {
        auto& items = s.lists[list];
        const std::size_t slot = component->_slots[list];
        if (slot < items.size() && items[slot] == component) {
            // Nulled, not erased: erasing would shift later components under a walk that goes by
            // index and make their stored slots wrong.
            items[slot] = nullptr;
            s.firstHole[list] = std::min(s.firstHole[list], slot);
        }
    }
}

void EngineCore::WakeComponent(Component* c) {
    if (!c->_awoken) {
        // Set before the call, so a wake that comes back here from inside Awake does not run Awake
        // twice.
        c->_awoken = true;
        Call(c, "Awake", [&] { c->Awake(); });
    }
    // Awake may have disabled, destroyed or deactivated the component, so all of this is checked
    // after it and not before.
    if (c->_enabled && !c->_destroyPending && c->IsAlive() && c->_object->activeInHierarchy()) DeliverEnable(c);
}

// _enableDelivered pairs OnEnable with OnDisable and is what the frame's walks test before calling
// a component. It changes before the moment runs, so a nested call returns at once.
void EngineCore::DeliverEnable(Component* c) {
    if (c->_enableDelivered) return;
    c->_enableDelivered = true;
    // Waiting for Start only while enabled: idle pooled objects cost the frame nothing.
    if (!c->_started && c->_takesMoments) S().startPending.emplace_back(c);
    Call(c, "OnEnable", [&] { c->OnEnable(); });
}

void EngineCore::DeliverDisable(Component* c) {
    if (!c->_enableDelivered) return;
    c->_enableDelivered = false;
    // Routines end before OnDisable runs. One begun inside OnDisable is not caught here, which is
    // why the destroy paths stop routines again afterwards.
    StopRoutinesOf(c);
    Call(c, "OnDisable", [&] { c->OnDisable(); });
}

namespace {
// Lists parents before their children: A with children B and C, where B has a child D, gives A, B,
// D, C. It runs no game code, so it can walk the child lists directly without a copy.
void CollectSubtree(SceneObject* object, std::vector<SceneObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform().children()) CollectSubtree(&child->sceneObject(), out);
}
}  // namespace

void EngineCore::DestroyObjectNow(SceneObject* object) {
    if (!object->IsAlive()) return;
    // OnDisable and OnDestroy may destroy anything at once, this tree included.
    WalkGuard guard;
    // A destruction nested in OnDisable or OnDestroy finds the spare already taken and grows a
    // buffer of its own, so the two do not overwrite each other.
    std::vector<SceneObject*> subtree = std::move(S().spare.subtree);  // its room, kept from the last time
    subtree.clear();
    CollectSubtree(object, subtree);
    // First everything is disabled, then everything is destroyed, parents before children.
    for (SceneObject* o : subtree) {
        if (!o->IsAlive()) continue;
        o->_destroyPending = true;
        // By index with the size read each time, because OnDisable may add or remove components
        // and so move the vector's contents.
        for (std::size_t i = 0; i < o->_components.size(); ++i) DeliverDisable(o->_components[i].get());
        // Cleared only after its components were disabled. From here on WakeTree turns back at
        // this object.
        o->_activeInHierarchy = false;
    }
    for (SceneObject* o : subtree) {
        // The object is checked again at each step, since an OnDestroy may destroy it. Reading it
        // after that is possible only because the guard keeps its memory.
        for (std::size_t i = 0; o->IsAlive() && i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (!c->IsAlive()) continue;
            StopRoutinesOf(c);
            // OnDestroy answers Awake: a component that never woke, for example on an object that
            // was never active, gets none.
            if (c->_awoken) Call(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    GiveBackList(subtree, S().spare.subtree);
    if (!object->IsAlive()) return;  // destroyed again from its own OnDisable or OnDestroy
    // Only the top has to be unlinked from outside the tree. Without this the parent or the root
    // list would keep a pointer to an object about to be freed.
    object->_transform->DetachFromParent();
    RemoveRoot(object);
    FreeSubtree(object);
}

void EngineCore::FreeSubtree(SceneObject* object) {
    // Children first; anything added to the tree during OnDestroy goes with it.
    ForEachChildOf(object->transform(), [](Transform* child) { FreeSubtree(&child->sceneObject()); });
    for (auto& c : object->_components) {
        StopRoutinesOf(c.get());
        RemoveLive(c.get());
    }
    State& s = S();
    if (object->_constructing) {
        // Destroyed while its batch is being built: the batch must not wake it.
        std::replace(s.constructing.begin(), s.constructing.end(), object, static_cast<SceneObject*>(nullptr));
    }
    // With no walk under way nothing can be holding the pointer, so it is freed at once.
    // DestroyObjectNow holds a guard, so objects coming from there take the parking path below.
    if (s.walkDepth == 0) {
        delete object;
        return;
    }
    // The components stay in the object's own list and are freed with it. Until then the dead mark
    // makes walks pass over them.
    for (auto& c : object->_components) {
        c->_enabled = false;
        c->MarkDead();
    }
    object->_activeInHierarchy = false;
    object->MarkDead();
    // The recursion above has already parked the children, so FreeTheDead deletes them before
    // their parent.
    s.deadObjects.push_back(object);
}

void EngineCore::DestroyComponentNow(Component* c) {
    if (!c->IsAlive()) return;
    WalkGuard guard;
    SceneObject* o = c->_object;
    DeliverDisable(c);
    // Catches routines that OnDisable has just started.
    StopRoutinesOf(c);
    if (c->_awoken) Call(c, "OnDestroy", [&] { c->OnDestroy(); });
    if (!c->IsAlive()) return;  // its object went meanwhile
    RemoveLive(c);
    auto& list = o->_components;
    // Searched for only now, because the moments above may have added or removed components and
    // changed positions.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it == list.end()) return;
    c->_enabled = false;
    c->MarkDead();
    // Ownership moves out before the erase. Erasing the owning pointer itself would free the
    // component while a walk may still hold it.
    S().deadComponents.push_back(std::move(*it));
    list.erase(it);
}

EngineCore::WalkGuard::~WalkGuard() {
    // Only the outermost guard frees. A destroy inside a frame raises the depth from 1 to 2 and
    // back to 1, so nothing is freed until the frame's own guard brings it to 0.
    if (--S().walkDepth == 0) FreeTheDead();
}

void EngineCore::FreeTheDead() {
    State& s = S();
    // Freeing runs no moments, so nothing new dies meanwhile.
    auto objects = TakeList(s.deadObjects, s.spare.deadObjects);
    auto components = TakeList(s.deadComponents, s.spare.deadComponents);
    // Components go before objects, so the object a removed component belonged to still exists
    // while the component is freed.
    GiveBackList(components, s.spare.deadComponents);  // frees them
    for (SceneObject* o : objects) delete o;
    GiveBackList(objects, s.spare.deadObjects);
}

void EngineCore::ProcessPendingDestroys() {
    State& s = S();
    // OnDestroy may destroy more; keep going until nothing is left (bounded, in case two
    // objects keep destroying each other's replacements).
    for (int round = 0; round < 16 && (!s.pendingObjectDestroys.empty() || !s.pendingComponentDestroys.empty());
         ++round) {
        // Taking the list lets OnDestroy queue more without disturbing this walk; those wait for
        // the next round, and whatever is left after 16 rounds waits for the next call. The
        // entries are Refs, so something queued twice, or already gone with its parent, reads as
        // null the second time.
        auto components = TakeList(s.pendingComponentDestroys, s.spare.pendingComponentDestroys);
        for (auto& ref : components)
            if (Component* c = ref.get()) DestroyComponentNow(c);
        GiveBackList(components, s.spare.pendingComponentDestroys);
        auto objects = TakeList(s.pendingObjectDestroys, s.spare.pendingObjectDestroys);
        for (auto& ref : objects)
            if (SceneObject* o = ref.get()) DestroyObjectNow(o);
        GiveBackList(objects, s.spare.pendingObjectDestroys);
    }
}

void EngineCore::Compact() {
    State& s = S();
    // Everything before the first hole keeps its place.
    for (int list = 0; list < State::kListCount; ++list) {
        auto& items = s.lists[list];
        if (s.firstHole[list] >= items.size()) continue;
        // Live entries slide down in their old order. With [A, null, B, null, C] the first hole is
        // 1: B moves to slot 1, C to slot 2, and the list shrinks to 3.
        std::size_t out = s.firstHole[list];
        for (std::size_t i = out; i < items.size(); ++i) {
            Component* c = items[i];
            if (!c) continue;
            // The stored slot must follow the move, or RemoveLive would no longer find the
            // component and would leave its pointer in the list.
            c->_slots[list] = out;
            items[out++] = c;
        }
        items.resize(out);
        s.firstHole[list] = SIZE_MAX;
    }
    if (s.firstRootHole < s.roots.size()) {
        std::size_t out = s.firstRootHole;
        for (std::size_t i = out; i < s.roots.size(); ++i) {
            SceneObject* o = s.roots[i];
            if (!o) continue;
            o->_rootIndex = out;
            s.roots[out++] = o;
        }
        s.roots.resize(out);
    }
    s.firstRootHole = SIZE_MAX;
}

void EngineCore::BeginConstruction() { ++S().constructionDepth; }

void EngineCore::EndConstruction() {
    State& s = S();
    // Batches nest, and only the outermost end wakes anything. Inner ends just lower the depth and
    // leave their objects in the shared list.
    if (--s.constructionDepth > 0) return;
    auto built = TakeList(s.constructing, s.spare.constructing);
    // The tops of the batch: objects whose parent is not being built with them (only objects
    // of the batch are marked as being built, and those destroyed meanwhile have left it).
    std::vector<Ref<SceneObject>> tops;
    for (SceneObject* o : built) {
        if (!o) continue;
        Transform* parent = o->_transform->parent();
        // If P, its child C, and Q under an already existing object are built together, the tops
        // are P and Q; C is reached through P. They are kept as Refs because waking one top may
        // destroy another.
        if (!parent || !parent->sceneObject()._constructing) tops.emplace_back(o);
    }
    // A separate pass, because the loop above reads the mark of each object's parent.
    for (SceneObject* o : built)
        if (o) o->_constructing = false;
    // The whole batch turns active before any of it wakes, so Awake finds its neighbours.
    for (auto& ref : tops)
        if (SceneObject* o = ref.get()) o->UpdateActiveQuietly();
    GiveBackList(built, s.spare.constructing);
    for (auto& ref : tops)
        if (SceneObject* o = ref.get()) WakeTree(o);
}

void EngineCore::WakeTree(SceneObject* object) {
    // Awake and OnEnable may destroy anything at once, this tree included.
    WalkGuard guard;
    // An inactive object is passed over with its whole subtree, so its components stay without
    // Awake for now.
    if (!object->IsAlive() || !object->_activeInHierarchy) return;
    for (std::size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        if (!c->_destroyPending) WakeComponent(c);
        // Checked after each component, as its Awake or OnEnable may have destroyed or deactivated
        // the object. The remaining components and the children must then not wake.
        if (!object->IsAlive() || !object->_activeInHierarchy) return;
    }
    // Children wake after all components of their parent, over a copy of the child list, since
    // Awake may change the hierarchy.
    ForEachChildOf(*object->_transform, [](Transform* child) { WakeTree(&child->sceneObject()); });
}

// ---------------------------------------------------------------------------------------------
// The frame

// Calls `f` on the enabled components of one list that existed when the walk began.
template <class F>
void EngineCore::ForEachRunning(State::ListId list, const char* moment, F&& f) {
    auto& items = EngineCore::S().lists[list];
    // The count is fixed first, so components added by the calls wait for the next walk. Each
    // entry is read afresh by index because an addition may move the vector's storage.
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (c && c->_enableDelivered) EngineCore::Call(c, moment, [&] { f(c); });
    }
}

void EngineCore::StartPending() {
    auto& s = S();
    // Components woken during this walk start in the next frame.
    auto pending = TakeList(s.startPending, s.spare.startPending);
    for (auto& ref : pending) {
        // A component disabled and enabled again before its Start is queued twice. The first entry
        // starts it and the second is skipped by _started.
        Component* c = ref.get();
        // A component disabled before its Start is queued again when it is enabled.
        if (!c || c->_started || !c->_enableDelivered) continue;
        c->_started = true;
        Call(c, "Start", [&] { c->Start(); });
    }
    GiveBackList(pending, s.spare.startPending);
}

void Engine::Frame(float deltaTime) {
    auto& s = EngineCore::S();
    // Everything destroyed at once during the frame is freed at its end, so no walk of the
    // frame (lists, trees, systems) ever meets freed memory.
    EngineCore::WalkGuard guard;
    // With a maximum of 0.3, a stall of 2 seconds counts as 0.3, and a negative delta counts as 0.
    // This also bounds how many fixed steps one frame has to catch up on.
    const float dt = std::clamp(deltaTime, 0.0f, Time::maximumDeltaTime);
    const float scaled = dt * std::max(0.0f, Time::timeScale);
    // The running totals are doubles and the public floats are copied from them, so rounding does
    // not build up over a long run. With a time scale of 0 game time and the fixed clock stand
    // still while unscaled time goes on.
    s.gameTime += scaled;
    s.unscaledTime += dt;
    Time::frameCount += 1;
    Time::deltaTime = scaled;
    Time::unscaledDeltaTime = dt;
    Time::time = static_cast<float>(s.gameTime);
    Time::unscaledTime = static_cast<float>(s.unscaledTime);
    Time::realtimeSinceStartup = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.startWall).count();

    // 1. Scene loads.
    EngineCore::FinishPendingLoads();

    // 2. Fixed steps.
    const double step = std::max(1e-4f, Time::fixedDeltaTime);
    // With a step of 0.02 and game time at 0.05, the steps end at 0.02 and 0.04, and the remaining
    // 0.01 carries over to the next frame. The small tolerance keeps rounding from delaying a step
    // that is exactly due, and the lower limit on the step lets the loop end when fixedDeltaTime
    // is 0.
    while (s.fixedClock + step <= s.gameTime + 1e-9) {
        s.fixedClock += step;
        Time::fixedTime = static_cast<float>(s.fixedClock);
        Time::deltaTime = static_cast<float>(step);
        Time::inFixedTimeStep = true;
        EngineCore::ForEachRunning(EngineCore::State::kFixed, "FixedUpdate", [](Component* c) {
            // Start comes later in the frame than the fixed steps, so a component gets its first
            // FixedUpdate in a frame after the one it started in.
            if (c->_started) c->FixedUpdate();
        });
        EngineCore::ForEachSystem([step](EngineSystem* system) { system->FixedStep(static_cast<float>(step)); });
        EngineCore::ResumeRoutines(RoutineWait::FixedStep);
        Time::inFixedTimeStep = false;
    }
    // The fixed steps overwrote deltaTime with their own length; the rest of the frame needs the
    // frame's value back.
    Time::deltaTime = scaled;

    // 3. Input.
    EngineCore::ForEachSystem([](EngineSystem* system) { system->SampleInput(); });

    // 4. Start, then Update, for the components that exist now.
    const std::size_t updaters = s.lists[EngineCore::State::kUpdate].size();
    EngineCore::StartPending();
    {
        // Not done with ForEachRunning, which would count after StartPending and so take in
        // components that a Start has just added. `updaters` was counted before.
        auto& items = s.lists[EngineCore::State::kUpdate];
        for (std::size_t i = 0; i < updaters; ++i) {
            Component* c = items[i];
            if (c && c->_enableDelivered && c->_started) EngineCore::Call(c, "Update", [c] { c->Update(); });
        }
    }

    // 5. Routines and timers.
    EngineCore::ResumeRoutines(RoutineWait::NextFrame);
    EngineCore::FireTimers();

    // 6. Animation.
    EngineCore::ForEachSystem([](EngineSystem* system) { system->Animate(); });

    // 7. LateUpdate.
    EngineCore::ForEachRunning(EngineCore::State::kLate, "LateUpdate", [](Component* c) {
        // A component enabled during this frame's Update already has its OnEnable but no Start, so
        // it must wait.
        if (c->_started) c->LateUpdate();
    });

    // 7b. Late steps (particles).
    EngineCore::ForEachSystem([](EngineSystem* system) { system->LateStep(); });

    // 8. Rendering.
    EngineCore::ForEachSystem([](EngineSystem* system) { system->Render(); });

    // 9. End of frame.
    EngineCore::ResumeRoutines(RoutineWait::EndOfFrame);

    // 10. Destruction.
    EngineCore::ProcessPendingUnloads();
    EngineCore::ProcessPendingDestroys();
    // Comes last, when the frame's walks over these lists are finished and moving entries can no
    // longer mislead an index. The parked memory is freed just after, when the guard goes out of
    // scope.
    EngineCore::Compact();
}

void Engine::Run(const std::function<bool()>& keepGoing, float fixedFrameTime) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // An empty keepGoing is allowed and means to run until Quit. Both conditions are read only
    // between frames, so a frame once begun is completed.
    while (!QuitRequested() && (!keepGoing || keepGoing())) {
        float dt = fixedFrameTime;
        // A positive fixedFrameTime is used as it is, with no clock and no sleep, so such frames
        // follow each other as fast as they can run.
        if (dt <= 0) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (dt < 1.0f / 120.0f) {
                // Holds the loop to about 120 frames a second. After a 3 ms frame it sleeps
                // roughly 5.3 ms, then adds the time the sleep really took, since a sleep may last
                // longer than asked.
                std::this_thread::sleep_for(std::chrono::duration<float>(1.0f / 120.0f - dt));
                now = Clock::now();
                dt += std::chrono::duration<float>(now - last).count();
                last = now;
            }
        }
        Frame(dt);
    }
    // Reached whichever way the loop ended, by Quit or by keepGoing.
    EngineCore::ForEachRunning(EngineCore::State::kAll, "OnApplicationQuit",
                               [](Component* c) { c->OnApplicationQuit(); });
}

void Engine::AddSystem(EngineSystem* system) {
    auto& systems = EngineCore::S().systems;
    // Adding a system twice has no effect, so it is not called twice per phase. The list holds
    // plain pointers and does not own them.
    if (std::find(systems.begin(), systems.end(), system) != systems.end()) return;
    systems.push_back(system);
    // Stable, so systems of equal order run in the order they were added.
    std::stable_sort(systems.begin(), systems.end(),
                     [](const EngineSystem* a, const EngineSystem* b) { return a->order < b->order; });
}

// ForEachSystem walks a copy, so a system removed from inside such a walk may still be called in
// it and must stay valid until the walk is over.
void Engine::RemoveSystem(EngineSystem* system) {
    auto& systems = EngineCore::S().systems;
    systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
}

void Engine::SetApplicationPaused(bool paused) {
    auto& s = EngineCore::S();
    if (s.paused == paused) return;
    // Stored before the calls, so a handler that asks IsApplicationPaused gets the new state.
    s.paused = paused;
    EngineCore::ForEachRunning(EngineCore::State::kAll, "OnApplicationPause",
                               [paused](Component* c) { c->OnApplicationPause(paused); });
}

bool Engine::IsApplicationPaused() { return EngineCore::S().paused; }
void Engine::Quit() { EngineCore::S().quit = true; }
bool Engine::QuitRequested() { return EngineCore::S().quit; }

void Engine::Reset() {
    auto& s = EngineCore::S();
    s.pendingLoads.clear();
    s.pendingUnloads.clear();
    // Kept objects and prototypes go too.
    for (int round = 0; round < 4; ++round) {
        // Works from a snapshot, as destroying changes the root list. An OnDestroy may create new
        // roots, which the next round picks up, for at most four rounds. The Refs below skip roots
        // that went along with an earlier one.
        std::vector<SceneObject*> roots;
        for (SceneObject* o : s.roots)
            if (o) roots.push_back(o);
        if (roots.empty()) break;
        std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
        for (auto& ref : refs)
            if (SceneObject* o = ref.get()) EngineCore::DestroyObjectNow(o);
    }
    s.pendingObjectDestroys.clear();
    s.pendingComponentDestroys.clear();
    s.startPending.clear();
    EngineCore::Compact();
    // Destroying through the handle frees the coroutine frame; dropping the RoutineState alone
    // would not.
    for (auto& routine : s.routines)
        if (routine->root) routine->root.destroy();
    s.routines.clear();
    s.currentRoutine = nullptr;
    s.timers.clear();
    s.constructing.clear();
    s.constructionDepth = 0;
    s.scenes.clear();
    // The handle counter is not set back, so this scene's handle differs from those given out
    // before the reset.
    s.scenes.push_back(std::make_unique<Scene>("Untitled", s.nextSceneHandle++));
    s.activeScene = s.scenes.back().get();
    s.buildingScene = nullptr;
    s.gameTime = s.unscaledTime = s.fixedClock = 0;
    s.startWall = std::chrono::steady_clock::now();  // the wall clock starts again with the engine
    s.paused = false;
    s.quit = false;
    // Settings first: a system starting afresh may read the clock.
    SettingsReset::RestoreAll();
    EngineCore::ForEachSystem([](EngineSystem* system) { system->OnReset(); });
}

std::size_t Engine::LiveComponentCount() {
    std::size_t n = 0;
    // `live` is another name for the kAll list. Its holes are skipped, so the count is also right
    // in the middle of a frame, before Compact has run; whether a component is enabled is not
    // looked at.
    for (Component* c : EngineCore::S().live)
        if (c) ++n;
    return n;
}
