#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Scene;

// Progress of an asynchronous scene load.
struct SceneLoadOperation {
    float progress = 0;
    bool isDone = false;
    std::string sceneName;
};

// Scenes are registered by name with a builder (the authored scene) and looked up without
// regard to case. Loads finish at the start of a later frame: a plain load at the next frame,
// an asynchronous one a frame after that. Loading (not additively) destroys every object of
// the loaded scenes except those kept across scenes.
class SceneLoader {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(std::string name, Builder builder);
    static bool Exists(std::string_view name);

    // Each returns false (and logs an error) for an unknown scene.
    static bool Load(std::string_view name);
    static std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name);
    static bool LoadAdditive(std::string_view name);
    static std::shared_ptr<SceneLoadOperation> LoadAdditiveAsync(std::string_view name);
    // Removes an additively loaded scene and its objects at the end of the frame.
    static bool Unload(std::string_view name);

    // The scene that new objects are created in.
    static Scene& ActiveScene();
    static Scene* FindLoaded(std::string_view name);
    static bool IsLoaded(std::string_view name) { return FindLoaded(name) != nullptr; }
};
