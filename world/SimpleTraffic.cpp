#include "world/SimpleTraffic.h"

#include "core/QVTools.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "world/GameManager.h"
#include "world/TrafficWaypoint.h"

void SimpleTraffic::Awake() {
    _transf = &transform();
    _body = GetComponent<Rigidbody>();
    _audio = GetComponent<AudioSource>();
    GameManager* gm = GameManager::Instance();
    _vxg = gm && gm->IsCarGameManager() ? gm : nullptr;
}

void SimpleTraffic::OnDestroy() { Reset(); }

void SimpleTraffic::Suspend() {
    if (Rigidbody* b = _body.get()) b->SetKinematic(true);
    if (AudioSource* a = _audio.get()) a->SetEnabled(false);
    SetEnabled(false);
}

void SimpleTraffic::Resume() {
    if (AudioSource* a = _audio.get()) a->SetEnabled(true);
    SetEnabled(true);
    if (Rigidbody* b = _body.get()) b->SetKinematic(false);
}

void SimpleTraffic::Reset() {
    if (TrafficWaypoint* w = _next.get()) w->RemoveSimpleVehicle(this);
    if (TrafficWaypoint* w = _forward.get()) w->RemoveSimpleVehicle(this);
    _next = nullptr;
    _forward = nullptr;
}

bool SimpleTraffic::IsDepending(const Transform* transf) const {
    if (!transf) return false;
    for (const Ref<TrafficWaypoint>& w : {_next, _forward})
        if (const TrafficWaypoint* p = w.get(); p && QVTools::IsParentTransform(&p->transform(), transf)) return true;
    return false;
}
