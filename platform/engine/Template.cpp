/*
 * Builds object trees from named builders, either as live instances or as one cached, inactive
 * prototype per template. Both Instantiate forms share Build, which runs the builder and the
 * placing step between BeginConstruction and EndConstruction.
 */
#include "platform/engine/Template.h"

#include <map>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace {
// The transparent comparator lets Find search with a string_view without making a string; names
// are case-sensitive here.
std::map<std::string, Template, std::less<>>& Registry() {
    static std::map<std::string, Template, std::less<>> registry;
    return registry;
}
}  // namespace

void Template::Register(std::string name, Builder builder) {
    Template t(name, std::move(builder));
    Registry()[std::move(name)] = std::move(t);
}

Template::~Template() = default;

const Template* Template::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

// The building scene is switched only while the root is created, which puts it in the prototype
// scene. The prototype flag is set before the builder runs, so added components and children find
// an inactive root and do not wake.
SceneObject& Template::Prototype() const {
    if (SceneObject* existing = _prototype.get()) return *existing;
    auto& s = EngineCore::S();
    Scene* previous = s.buildingScene;
    s.buildingScene = s.prototypeScene.get();
    SceneObject* root = SceneObject::Create(_name);
    s.buildingScene = previous;
    root->_prototype = true;
    root->RefreshActiveInHierarchy();
    if (_builder) {
        try {
            _builder(*root);
        } catch (const std::exception& e) {
            Log::Error("Template: building '" + _name + "' failed: " + e.what());
        }
    }
    // Kept even when the builder threw, so a partly built prototype is reused rather than built
    // again while it lives.
    _prototype = Ref<SceneObject>(root);
    return *root;
}

namespace {
SceneObject* Build(const Template& source, const Template::Builder& builder,
                   const std::function<void(SceneObject&)>& place) {
    EngineCore::BeginConstruction();
    SceneObject* root = SceneObject::Create(source.name());
    if (builder) {
        try {
            builder(*root);
        } catch (const std::exception& e) {
            Log::Error("Template: building '" + source.name() + "' failed: " + e.what());
        }
    } else {
        Log::Error("Template: '" + source.name() + "' has no builder");
    }
    // Placed before construction ends, so Awake already sees the final parent and pose.
    place(*root);
    EngineCore::EndConstruction();
    return root;
}
}  // namespace

SceneObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    return Build(source, source._builder, [&](SceneObject& root) {
        // Parenting comes first, so the given pose is applied to a root already in its place.
        if (parent) root.transform().SetParent(parent, false);
        root.transform().SetPositionAndRotation(position, rotation);
    });
}

SceneObject* Instantiate(const Template& source, Transform* parent) {
    return Build(source, source._builder, [&](SceneObject& root) {
        if (parent) root.transform().SetParent(parent, false);
    });
}
