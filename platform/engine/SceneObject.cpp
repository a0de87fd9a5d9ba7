/*
 * Implements the life of a scene object: creation, its active state, attaching components,
 * look-ups and destruction. The active state in the hierarchy is cached in each object and worked
 * out from its own flag, its parent's cached flag and its build state; a change wakes or disables
 * components and then passes down to the children. Look-ups start at the engine's root list and
 * skip inactive subtrees. Destroy only marks and queues, while DestroyImmediate acts at once.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Log.h"

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {
    // The transform is a member, not a separate allocation, and _embedded marks it as such. It
    // still goes into the component list, first, so that GetComponent finds it.
    _transform = &_ownTransform;
    _transform->_object = this;
    _transform->_embedded = true;
    _components.reserve(4);  // the transform and the few components most objects get
    _components.emplace_back(_transform);
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string objectName, Transform* parent) {
    auto* object = new SceneObject(std::move(objectName));
    EngineCore::RegisterNew(object, parent);
    // A new object starts with the cached flag false, so this first refresh is what turns it
    // active, unless its parent is inactive or it is under construction.
    object->RefreshActiveInHierarchy();
    return object;
}

// Only the root's _scene counts, so the walk goes up to it; moving a root to another scene moves
// the whole tree.
Scene* SceneObject::scene() const {
    const Transform* t = _transform;
    while (t->parent()) t = t->parent();
    return t->sceneObject()._scene;
}

// Under an inactive parent this only stores the flag: the refresh finds the object still inactive
// and delivers nothing until the parent becomes active.
void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform->parent();
    const bool parentActive = parent ? parent->sceneObject()._activeInHierarchy : true;
    const bool now = _activeSelf && parentActive && !_constructing && !_prototype && IsAlive();
    // Stopping here also spares the subtree, whose flags depend on this one only through the value
    // that did not change.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Components may add components or change the hierarchy from their moments: walk by index
    // and over a copy of the children.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyPending) continue;
        if (now) {
            // An Awake or OnEnable may switch this object off again. If the first of three
            // components does so, the nested call has already delivered the disabling, and the
            // other two must not be woken here.
            if (!_activeInHierarchy) break;
            EngineCore::WakeComponent(c);
        } else {
            EngineCore::DeliverDisable(c);
        }
    }
    // Each child reads the parent's current flag, so it stays right even if a component changed it
    // during the loop.
    EngineCore::ForEachChildOf(*_transform, [](Transform* child) { child->sceneObject().RefreshActiveInHierarchy(); });
}

// Visits the whole subtree, even where the flag stays the same. A later RefreshActiveInHierarchy
// then sees no change and wakes or disables nothing.
void SceneObject::UpdateActiveQuietly() {
    const Transform* parent = _transform->parent();
    const bool parentActive = parent ? parent->sceneObject()._activeInHierarchy : true;
    _activeInHierarchy = _activeSelf && parentActive && !_constructing && !_prototype && IsAlive();
    for (Transform* child : _transform->children()) child->sceneObject().UpdateActiveQuietly();
}

void SceneObject::Attach(ComponentPtr component) {
    Component* c = component.get();
    // The owner is set before waking, because Awake may already ask for sibling components through
    // it.
    c->_object = this;
    _components.push_back(std::move(component));
    if (c->_takesMoments) EngineCore::AddLive(c);
    if (_activeInHierarchy) EngineCore::WakeComponent(c);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    Transform* t = _transform->Find(path);
    return t ? &t->sceneObject() : nullptr;
}

std::vector<SceneObject*> SceneObject::Roots() {
    std::vector<SceneObject*> out;
    for (SceneObject* root : EngineCore::S().roots)
        if (root && !root->_prototype && root->IsAlive()) out.push_back(root);
    return out;
}

namespace {
// Depth-first search with its own stack, a parent before its children. Children are pushed in
// reverse so the first is popped first: for a root with A and B, where A holds A1, the order is
// root, A, A1, B. An inactive object ends its branch, as nothing below it can be active.
template <class Pred>
SceneObject* FindFirst(const std::vector<SceneObject*>& roots, Pred&& pred) {
    std::vector<const Transform*> stack;
    for (SceneObject* root : roots) {
        stack.push_back(&root->transform());
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            SceneObject& o = t->sceneObject();
            if (!o.activeInHierarchy()) continue;
            if (pred(o)) return &o;
            const auto& children = t->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
        }
    }
    return nullptr;
}
}  // namespace

SceneObject* SceneObject::FindByName(std::string_view objectName) {
    return FindFirst(Roots(), [&](const SceneObject& o) { return o.name == objectName; });
}

SceneObject* SceneObject::FindWithTag(std::string_view t) {
    return FindFirst(Roots(), [&](const SceneObject& o) { return o.tag == t; });
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view t) {
    std::vector<SceneObject*> out;
    FindFirst(Roots(), [&](SceneObject& o) {
        if (o.tag == t) out.push_back(&o);
        // Never accepting a match makes the search visit every active object.
        return false;
    });
    return out;
}

void SceneObject::KeepAcrossScenes() {
    SceneObject* root = &_transform->root().sceneObject();
    if (root != this)
        Log::Warning("SceneObject: KeepAcrossScenes on '" + name + "' keeps its root '" + root->name + "'");
    // PerformLoad spares roots in the kept scene, and children follow through scene(). The mark
    // has to go on the root because _scene is not read on a child.
    root->_scene = EngineCore::S().keptScene.get();
}

void SceneObject::Destroy(SceneObject* object) {
    if (!object || !object->IsAlive() || object->_destroyPending) return;
    // The flag makes a second Destroy in the same frame do nothing, so an object is queued once.
    object->_destroyPending = true;
    EngineCore::S().pendingObjectDestroys.emplace_back(object);
}

void SceneObject::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->_destroyPending) return;
    // The object and its children reach the hierarchy through the transform, so it cannot go
    // alone.
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("SceneObject: a transform cannot be destroyed; destroy its object instead");
        return;
    }
    // GetComponent and the waking loop skip the component from now on, although it exists until
    // the queue is processed.
    component->_destroyPending = true;
    EngineCore::S().pendingComponentDestroys.emplace_back(component);
}

void SceneObject::DestroyImmediate(SceneObject* object) {
    // Unlike Destroy, this also accepts an object that is already queued.
    if (!object || !object->IsAlive()) return;
    EngineCore::DestroyObjectNow(object);
}
