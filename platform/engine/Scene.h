#pragma once
#include <string>
#include <vector>

class SceneObject;

// A loaded scene: a name and the root objects that belong to it.
class Scene {
public:
    explicit Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
    const std::string& name() const { return _name; }
    int handle() const { return _handle; }
    bool isLoaded() const { return _loaded; }
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend class EngineCore;
    std::string _name;
    int _handle;
    bool _loaded = true;
};
