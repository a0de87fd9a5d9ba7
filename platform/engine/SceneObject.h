#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class Scene;

// An object in a scene: a name, tag, layer, active flag, a transform and components.
// Create objects with SceneObject::Create or by instantiating a template; the engine owns them.
class SceneObject final : public Object {
public:
    // Makes a new active object in the active scene (or under `parent`).
    static SceneObject* Create(std::string name = "SceneObject", Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() const { return *_transform; }
    Scene* scene() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Adding a component to an object that is active in the hierarchy runs its Awake at once,
    // then OnEnable if it is enabled.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        T* raw = new T(std::forward<Args>(args)...);
        ComponentPtr owned(raw);
        raw->_moments = Component::MomentsOf<T>();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->_destroyPending)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (!c->_destroyPending)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->children())
            if (auto* t = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = _transform; t; t = t->parent())
            if (auto* found = t->sceneObject().GetComponent<T>()) return found;
        return nullptr;
    }
    const ComponentList& components() const { return _components; }

    // A child by name or by a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;

    // Global look-ups over the objects of every loaded scene (active objects only).
    static SceneObject* FindByName(std::string_view name);
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (SceneObject* root : Roots())
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (SceneObject* root : Roots()) root->CollectInChildren(out, includeInactive);
        return out;
    }

    // The object (a root) survives scene loads.
    void KeepAcrossScenes();

    // Destruction happens at the end of the frame: OnDisable, then OnDestroy, children too.
    static void Destroy(SceneObject* object);
    static void Destroy(Component* component);
    // At once; for tests and for the engine's own teardown. Not while the object is being
    // walked by the frame.
    static void DestroyImmediate(SceneObject* object);
    bool IsDestroyPending() const { return _destroyPending; }

private:
    friend class EngineCore;
    friend class Transform;
    friend class Component;
    friend class Template;
    SceneObject(std::string name);
    ~SceneObject() override;

    static std::vector<SceneObject*> Roots();
    void Attach(ComponentPtr component);
    void RefreshActiveInHierarchy();
    void UpdateActiveQuietly();  // recomputes the flag below this object without any moment

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (!c->_destroyPending)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : _transform->children()) child->sceneObject().CollectInChildren(out, includeInactive);
    }

    Transform _ownTransform;  // declared before the components, so it outlives them
    Transform* _transform = nullptr;
    ComponentList _components;  // the transform first
    Scene* _scene = nullptr;  // for roots; children take their root's
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _constructing = false;  // a root being built (template or scene): inactive until done
    bool _prototype = false;     // a template's prototype: never active
    bool _destroyPending = false;
    std::size_t _rootIndex = SIZE_MAX;  // slot in the engine's root list when a root
};

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _object->GetComponentInParent<T>();
}
