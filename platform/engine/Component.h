#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ObjectMemory.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class SceneObject;
class Transform;
class Scene;
class Collider;
struct Collision;

// A part of a scene object. The engine calls the virtual moments below; all are empty by
// default. See docs/platform.md for when each one runs.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *_object; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Whether the concrete type overrides OnAnimatorMove / OnAnimatorIK (the animator asks).
    bool TakesAnimatorMove() const { return _moments & kAnimatorMove; }
    bool TakesAnimatorIK() const { return _moments & kAnimatorIK; }

    // Starts a routine owned by this component: it runs at once up to its first wait and stops
    // when the component is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // The engine's moments.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnParticleCollision(SceneObject&) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // Root motion of the animator on this object, handed over instead of applied.
    virtual void OnAnimatorMove() {}
    // The animator's goal pass for one of its layers (hand goals are set here).
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    // An event of a clip the object's animator plays; true when this component knows the name.
    virtual bool OnAnimationEvent(std::string_view) { return false; }
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;
    // Components that never take part in the frame (the transform) say so, to keep the
    // engine's per-frame lists short.
    explicit Component(bool takesMoments) : _takesMoments(takesMoments) {}

    // Which per-frame moments a component type overrides, so the frame calls only those.
    enum MomentBits : unsigned char { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kAnimatorMove = 8, kAnimatorIK = 16 };
    template <class T>
    static constexpr unsigned char MomentsOf() {
        using Plain = void (Component::*)();
        unsigned char bits = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) bits |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) bits |= kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) bits |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnAnimatorMove), Plain>) bits |= kAnimatorMove;
        if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Component::*)(int)>) bits |= kAnimatorIK;
        return bits;
    }

    bool IsEnabledFlag() const { return _enabled; }
    void SetEnabledFlag(bool enabled);

private:
    friend class SceneObject;
    friend class EngineCore;
    friend class Engine;
    friend struct ComponentDelete;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _takesMoments = true;
    bool _awoken = false;
    bool _enableDelivered = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _destroyPending = false;
    bool _startedRoutines = false;  // ever: components that never did skip the routine list
    bool _embedded = false;         // part of its object's memory (the transform): never deleted alone
    unsigned char _moments = 0;  // MomentBits of the concrete type
    std::size_t _slots[4] = {};  // places in the engine's lists (all, update, late, fixed)
};

// Owns a component, unless it is one its object holds inside itself.
struct ComponentDelete {
    void operator()(Component* c) const;
};
using ComponentPtr = std::unique_ptr<Component, ComponentDelete>;
using ComponentList = std::vector<ComponentPtr, ObjectMemory::Allocator<ComponentPtr>>;

// A component that can be switched on and off.
class Behaviour : public Component {
public:
    bool enabled() const { return IsEnabledFlag(); }
    void SetEnabled(bool enabled) { SetEnabledFlag(enabled); }

protected:
    Behaviour() = default;
};
