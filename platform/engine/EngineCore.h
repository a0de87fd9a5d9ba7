#pragma once
// The engine's internal state, shared by the engine's own source files. Game code uses
// Engine, SceneObject, Component, SceneLoader, Template, Timer and Routine instead.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

class SceneObject;
class EngineSystem;

struct RoutineState {
    std::uint64_t id = 0;
    const Component* owner = nullptr;  // none for routines of the engine itself
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, resumed next
    RoutineWait wait = RoutineWait::None;
    double wakeTime = 0;
    std::function<bool()> predicate;
    std::uint64_t waitEpoch = 0;  // end-of-frame or fixed-step pass when it began
    int waitFrame = 0;            // frame in which the wait began
    bool running = false;
    bool stopped = false;
};

struct TimerEntry {
    std::uint64_t id = 0;
    double due = 0;
    double interval = 0;
    bool repeat = false;
    std::function<void()> callback;
    ObjectLife ownerLife;  // watches nothing: no owner
    const Object* owner = nullptr;
};

struct PendingLoad {
    std::string name;  // registered spelling
    bool additive = false;
    int framesLeft = 0;
    std::shared_ptr<SceneLoadOperation> operation;
};

class EngineCore {
public:
    struct State {
        // Objects.
        std::vector<SceneObject*> roots;  // creation order; holes are compacted later
        std::size_t firstRootHole = SIZE_MAX;
        // Components that take part in the frame: all of them, and those with an Update,
        // LateUpdate or FixedUpdate of their own. Removal leaves a hole; holes are compacted
        // at the end of the frame.
        enum ListId { kAll = 0, kUpdate = 1, kLate = 2, kFixed = 3, kListCount = 4 };
        std::vector<Component*> lists[kListCount];
        std::size_t firstHole[kListCount] = {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
        std::vector<Component*>& live = lists[kAll];
        std::vector<Ref<Component>> startPending;  // enabled but not yet started
        std::vector<Ref<SceneObject>> pendingObjectDestroys;
        std::vector<Ref<Component>> pendingComponentDestroys;
        int constructionDepth = 0;
        std::vector<SceneObject*> constructing;
        // Walks under way (a frame, a destruction, a wake) and what was destroyed at once
        // during them: dead already, freed when the outermost walk ends.
        int walkDepth = 0;
        std::vector<SceneObject*> deadObjects;  // children before their parents
        std::vector<ComponentPtr> deadComponents;
        // Buffers the lists above were last walked in, kept for their room (see TakeList).
        struct {
            std::vector<Ref<Component>> startPending, pendingComponentDestroys;
            std::vector<Ref<SceneObject>> pendingObjectDestroys;
            std::vector<SceneObject*> constructing, deadObjects, subtree;
            std::vector<ComponentPtr> deadComponents;
            std::vector<EngineSystem*> systems;
        } spare;
        // Copies of child lists for the walks whose moments may change the hierarchy, on one
        // stack that nested walks share, so walking a tree allocates nothing once it has grown.
        std::vector<Transform*> childCopies;

        // Scenes.
        std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes
        Scene* activeScene = nullptr;
        Scene* buildingScene = nullptr;
        std::unique_ptr<Scene> keptScene;
        std::unique_ptr<Scene> prototypeScene;
        std::vector<PendingLoad> pendingLoads;
        std::vector<std::string> pendingUnloads;
        int nextSceneHandle = 1;

        // Clocks.
        double gameTime = 0;
        double unscaledTime = 0;
        double fixedClock = 0;
        std::chrono::steady_clock::time_point startWall = std::chrono::steady_clock::now();

        // Routines and timers.
        std::vector<std::unique_ptr<RoutineState>> routines;
        std::uint64_t nextRoutineId = 1;
        RoutineState* currentRoutine = nullptr;
        std::uint64_t endOfFrameEpoch = 0;
        std::uint64_t fixedEpoch = 0;
        std::vector<TimerEntry> timers;
        std::uint64_t nextTimerId = 1;
        std::uint64_t timerSeq = 0;

        std::vector<EngineSystem*> systems;
        bool paused = false;
        bool quit = false;
    };
    static State& S();

    // Objects.
    static void RegisterNew(SceneObject* object, Transform* parent);
    static void AddRoot(SceneObject* object);
    static void RemoveRoot(SceneObject* object);
    static bool InList(const Component* component, int list);
    template <class F>
    static void ForEachRunning(State::ListId list, const char* moment, F&& f);
    static void StartPending();
    static void AddLive(Component* component);
    static void RemoveLive(Component* component);
    static void WakeComponent(Component* component);  // Awake and OnEnable as due
    static void DeliverEnable(Component* component);
    static void DeliverDisable(Component* component);
    static void DestroyObjectNow(SceneObject* object);
    static void DestroyComponentNow(Component* component);
    static void FreeSubtree(SceneObject* object);
    // While one lives, the engine walks its lists or a tree and game code may destroy anything
    // at once (DestroyImmediate): what is destroyed is dead at once (its Refs read none, it has
    // left every list, it gets no more moments) but its memory stays until the outermost walk
    // ends, so the walk can step over it.
    class WalkGuard {
    public:
        WalkGuard() { ++S().walkDepth; }
        ~WalkGuard();
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
    };
    static void FreeTheDead();
    static void ProcessPendingDestroys();
    static void Compact();
    static void BeginConstruction();
    static void EndConstruction();
    static void WakeTree(SceneObject* object);
    // Calls f(system) for each system there is now, over a copy: f may add or remove systems.
    template <class F>
    static void ForEachSystem(F&& f);
    // Calls f(child) for each child `t` has now, over a copy: f may change the hierarchy.
    template <class F>
    static void ForEachChildOf(const Transform& t, F&& f);

    // Scenes.
    static void FinishPendingLoads();
    static void PerformLoad(const PendingLoad& load);
    static void ProcessPendingUnloads();
    static Scene* NewObjectScene();

    // Routines and timers.
    static RoutineHandle Start(const Component* owner, Routine routine);
    static void StopRoutine(std::uint64_t id);
    static void StopRoutinesOf(const Component* owner);
    static void ResumeRoutines(RoutineWait phase);
    static void Resume(RoutineState& state);
    static void FireTimers();

    // Calls one moment, keeping exceptions inside the component.
    template <class F>
    static void Call(Component* component, const char* moment, F&& f);
    static void ReportException(const Component* component, const char* moment, const char* what);
};

// Hands over what a list of the engine holds, to be walked while the walk may fill the list
// anew, and leaves the list the buffer of an earlier walk; GiveBackList keeps the walked buffer
// for the next time. Steady use allocates nothing, and nested walks each have their own buffer.
template <class T>
std::vector<T> TakeList(std::vector<T>& list, std::vector<T>& spare) {
    std::vector<T> taken = std::move(list);
    list = std::move(spare);
    list.clear();
    return taken;
}
template <class T>
void GiveBackList(std::vector<T>& walked, std::vector<T>& spare) {
    walked.clear();
    if (walked.capacity() > spare.capacity()) spare = std::move(walked);
}

template <class F>
void EngineCore::ForEachSystem(F&& f) {
    State& s = S();
    std::vector<EngineSystem*> walked = std::move(s.spare.systems);
    walked.assign(s.systems.begin(), s.systems.end());
    for (EngineSystem* system : walked) f(system);
    GiveBackList(walked, s.spare.systems);
}

template <class F>
void EngineCore::ForEachChildOf(const Transform& t, F&& f) {
    auto& copies = S().childCopies;
    const std::size_t begin = copies.size();
    copies.insert(copies.end(), t.children().begin(), t.children().end());
    const std::size_t end = copies.size();
    struct Pop {
        std::vector<Transform*>& copies;
        std::size_t begin;
        ~Pop() { copies.resize(begin); }
    } pop{copies, begin};
    // Indexes, not iterators: the calls below push their own copies and may move the stack.
    for (std::size_t i = begin; i < end; ++i) f(copies[i]);
}

template <class F>
void EngineCore::Call(Component* component, const char* moment, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportException(component, moment, e.what());
    } catch (...) {
        ReportException(component, moment, "unknown exception");
    }
}
