#include "world/TrafficLogic.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "world/TrafficWaypoint.h"

void TrafficLogic::Awake() {
    WheelVehicle::Awake();
    Priority = Random::Range(0, 2147483647);
}

void TrafficLogic::OnDestroy() {
    if (TrafficWaypoint* w = _next.get()) w->RemovePriorityVehicle(this);
    if (TrafficWaypoint* w = _forward.get()) w->RemovePriorityVehicle(this);
}

void TrafficLogic::SetNext(TrafficWaypoint* next) { _next = next; }

void TrafficLogic::Reset() {
    if (TrafficWaypoint* w = _next.get()) w->RemovePriorityVehicle(this);
    _next = nullptr;
    if (TrafficWaypoint* w = _forward.get()) w->RemovePriorityVehicle(this);
    _forward = nullptr;
    _malfunction = false;
    _malfwpcount = 0;
    _nextRayCheckTime = Time::time + 10.0f;
}

void TrafficLogic::Suspend() {
    _audioState.clear();
    for (AudioSource* a : sceneObject().GetComponentsInChildren<AudioSource>())
        if (a->isPlaying()) {
            _audioState.emplace_back(a);
            a->SetEnabled(false);
        }
    for (const Ref<SceneObject>& o : Suspendables)
        if (SceneObject* s = o.get()) s->SetActive(false);
    if (Rigidbody* b = body()) b->SetKinematic(true);
    SetEnabled(false);
}

void TrafficLogic::Resume() {
    for (const Ref<AudioSource>& a : _audioState)
        if (AudioSource* s = a.get()) s->SetEnabled(true);
    _audioState.clear();
    for (const Ref<SceneObject>& o : Suspendables)
        if (SceneObject* s = o.get()) s->SetActive(true);
    SetEnabled(true);
    if (Rigidbody* b = body()) b->SetKinematic(false);
}

bool TrafficLogic::IsDepending(const Transform* transf) const {
    if (!transf) return false;
    for (const Ref<TrafficWaypoint>& w : {_next, _forward})
        if (const TrafficWaypoint* p = w.get(); p && QVTools::IsParentTransform(&p->transform(), transf)) return true;
    return false;
}
