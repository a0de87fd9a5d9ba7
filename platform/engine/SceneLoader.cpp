/*
 * Keeps a registry of scene builders and turns load and unload requests into queued work that the
 * engine core carries out later. Load calls go through Queue, which only records a PendingLoad;
 * FinishPendingLoads takes the queue and PerformLoad clears the old scenes, builds the new one,
 * wakes it and tells the live components. Unload queues a name for ProcessPendingUnloads. The
 * queues, scene list, root list and active scene sit in the shared EngineCore state, so nothing is
 * destroyed or built inside the request itself.
 */
#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace {
std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, so each char goes through unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Registered {
    std::string name;
    SceneLoader::Builder builder;
};

// Made on first use, so Register also works from static initialisers in other source files.
std::map<std::string, Registered>& Registry() {
    static std::map<std::string, Registered> registry;
    return registry;
}

// The pointer leads into a map node, and map nodes stay put when further scenes are registered.
const Registered* Lookup(std::string_view name) {
    auto it = Registry().find(Lower(name));
    return it == Registry().end() ? nullptr : &it->second;
}

// The operation is shared by the caller and the queue entry, so progress written later reaches
// whoever kept it. An unknown name gives null and queues nothing. The registered spelling is
// stored, not the caller's.
std::shared_ptr<SceneLoadOperation> Queue(std::string_view name, bool additive, bool async) {
    const Registered* scene = Lookup(name);
    if (!scene) {
        Log::Error("SceneLoader: no scene named '" + std::string(name) + "'");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = scene->name;
    // One frame of delay for an asynchronous load, none for a plain one.
    EngineCore::S().pendingLoads.push_back(PendingLoad{scene->name, additive, async ? 1 : 0, op});
    return op;
}
}  // namespace

// Roots under KeepAcrossScenes are not listed, since their scene is the kept one.
std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    for (SceneObject* root : EngineCore::S().roots)
        if (root && root->IsAlive() && root->scene() == this) out.push_back(root);
    return out;
}

void SceneLoader::Register(std::string name, Builder builder) {
    std::string key = Lower(name);
    // Registering "Menu" and then "MENU" leaves one entry, under "menu", with the second name and
    // builder.
    Registry()[key] = Registered{std::move(name), std::move(builder)};
}

bool SceneLoader::Exists(std::string_view name) { return Lookup(name) != nullptr; }

bool SceneLoader::Load(std::string_view name) { return Queue(name, false, false) != nullptr; }
std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(std::string_view name) { return Queue(name, false, true); }
bool SceneLoader::LoadAdditive(std::string_view name) { return Queue(name, true, false) != nullptr; }
std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAdditiveAsync(std::string_view name) {
    return Queue(name, true, true);
}

bool SceneLoader::Unload(std::string_view name) {
    if (!FindLoaded(name)) {
        Log::Error("SceneLoader: cannot unload '" + std::string(name) + "', it is not loaded");
        return false;
    }
    // The name is queued rather than the pointer and looked up again later, because the scene may
    // be gone by then.
    EngineCore::S().pendingUnloads.emplace_back(name);
    return true;
}

// Needs an active scene; the pointer is not checked.
Scene& SceneLoader::ActiveScene() { return *EngineCore::S().activeScene; }

// With several loaded scenes of one name, the oldest in the list is returned. The Scene belongs to
// the engine's list, so the pointer dies when the scene is unloaded or a plain load replaces it.
Scene* SceneLoader::FindLoaded(std::string_view name) {
    const std::string key = Lower(name);
    for (auto& scene : EngineCore::S().scenes)
        if (Lower(scene->name()) == key) return scene.get();
    return nullptr;
}

void EngineCore::FinishPendingLoads() {
    State& s = S();
    if (s.pendingLoads.empty()) return;
    // Loads asked for while these run wait for the next frame.
    auto loads = std::move(s.pendingLoads);
    // A moved-from vector has unspecified contents; clearing it makes it surely empty before new
    // requests arrive.
    s.pendingLoads.clear();
    // Requests run in the order they were made. An asynchronous one starts with framesLeft 1: the
    // first pass lowers it to 0, shows 0.9 and queues it again, and the second pass performs it.
    for (auto& load : loads) {
        if (load.framesLeft > 0) {
            --load.framesLeft;
            load.operation->progress = 0.9f;
            s.pendingLoads.push_back(std::move(load));
            continue;
        }
        PerformLoad(load);
    }
}

void EngineCore::PerformLoad(const PendingLoad& load) {
    State& s = S();
    const Registered* registered = Lookup(load.name);
    if (!registered) return;

    if (!load.additive) {
        // Every object of the loaded scenes goes, except those kept across scenes.
        std::vector<Ref<SceneObject>> doomed;
        // The doomed roots are gathered first, since destroying changes the root list. The Ref is
        // checked again below because destroying one object may already have taken another.
        for (SceneObject* root : s.roots)
            if (root && root->_scene != s.keptScene.get() && root->_scene != s.prototypeScene.get())
                doomed.emplace_back(root);
        for (auto& ref : doomed)
            if (SceneObject* o = ref.get()) DestroyObjectNow(o);
        for (auto& scene : s.scenes) scene->_loaded = false;
        s.scenes.clear();
    }
    // An additive load leaves the active scene as it was; a plain one must replace it, as the old
    // one was just freed.
    s.scenes.push_back(std::make_unique<Scene>(load.name, s.nextSceneHandle++));
    Scene* scene = s.scenes.back().get();
    if (!load.additive) s.activeScene = scene;

    // The whole scene is built before any of it wakes, so Awake can find its neighbours.
    Scene* previousBuilding = s.buildingScene;
    s.buildingScene = scene;
    BeginConstruction();
    try {
        registered->builder(*scene);
    } catch (const std::exception& e) {
        // A failed builder does not undo the load: what it made so far stays, wakes, and the
        // operation still ends as done.
        Log::Error("SceneLoader: building '" + load.name + "' failed: " + e.what());
    }
    // Restored before EndConstruction, so code run by the waking objects no longer sees this scene
    // as the one being built.
    s.buildingScene = previousBuilding;
    EndConstruction();
    Compact();

    Log::Debug("SceneLoader: loaded '" + load.name + "'");
    load.operation->progress = 1;
    load.operation->isDone = true;
    // The count is fixed up front, so components added by a handler are not told of this load.
    // Walking by index survives growth of the list, and empty slots are skipped.
    const std::size_t count = s.live.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = s.live[i];
        if (c && c->_enableDelivered) Call(c, "OnSceneLoaded", [&] { c->OnSceneLoaded(*scene); });
    }
}

void EngineCore::ProcessPendingUnloads() {
    State& s = S();
    auto unloads = std::move(s.pendingUnloads);
    s.pendingUnloads.clear();
    for (const auto& name : unloads) {
        Scene* scene = SceneLoader::FindLoaded(name);
        if (!scene) continue;
        std::vector<Ref<SceneObject>> doomed;
        for (SceneObject* root : s.roots)
            if (root && root->_scene == scene) doomed.emplace_back(root);
        for (auto& ref : doomed)
            if (SceneObject* o = ref.get()) DestroyObjectNow(o);
        scene->_loaded = false;
        auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p.get() == scene; });
        // The active pointer is cleared before the erase frees the scene. The first remaining
        // scene then takes over, or a new empty "Untitled" one, so there is an active scene again
        // afterwards.
        if (s.activeScene == scene) s.activeScene = nullptr;
        s.scenes.erase(it);
        if (!s.activeScene) {
            if (s.scenes.empty()) s.scenes.push_back(std::make_unique<Scene>("Untitled", s.nextSceneHandle++));
            s.activeScene = s.scenes.front().get();
        }
    }
}
