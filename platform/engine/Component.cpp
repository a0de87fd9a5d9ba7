/*
 * Links a component to its scene object and to the engine core: lookups go through the owning
 * object, while enable changes and routines are handed to EngineCore. The lookups dereference the
 * owner unchecked, so it must be set before they are used.
 */
#include "platform/engine/Component.h"

#include "platform/engine/EngineCore.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

Component::~Component() = default;

// Embedded components can thus sit in the same list as separately allocated ones.
void ComponentDelete::operator()(Component* c) const {
    if (!c->_embedded) delete c;
}

Transform& Component::transform() const { return _object->transform(); }
const std::string& Component::name() const { return _object->name; }
const std::string& Component::tag() const { return _object->tag; }
bool Component::CompareTag(std::string_view t) const { return _object->tag == t; }

bool Component::isActiveAndEnabled() const { return _enabled && _object->activeInHierarchy(); }

void Component::SetEnabledFlag(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake, or on an inactive object, only the flag changes and nothing is delivered.
    if (!_awoken || !_object->activeInHierarchy()) return;
    if (enabled)
        EngineCore::DeliverEnable(this);
    else
        EngineCore::DeliverDisable(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // IsAlive comes first, so a dead component never reaches the owner lookup in
    // isActiveAndEnabled.
    if (!IsAlive() || !isActiveAndEnabled()) {
        // A routine of an inactive component would never be resumed: refuse it now.
        Log::Error("Component: routine not started, '" + (_object ? _object->name : std::string("?")) +
                   "' is inactive");
        return {};
    }
    _startedRoutines = true;
    return EngineCore::Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { EngineCore::StopRoutine(handle.id); }
void Component::StopAllRoutines() { EngineCore::StopRoutinesOf(this); }
