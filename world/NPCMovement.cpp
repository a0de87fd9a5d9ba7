#include "world/NPCMovement.h"

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "world/NPCMovementTarget.h"

Transform& NPCMovement::Transf() {
    if (!_transf) _transf = &transform();
    return *_transf;
}

void NPCMovement::SetTarget(NPCMovementTarget* target) {
    _setTargetWaited = false;
    _startTimer.Cancel();
    if (!target) {
        _target = nullptr;
        return;
    }
    // A short random pause, so that pedestrians placed together do not set off in step.
    Ref<NPCMovementTarget> t(target);
    _startTimer = Timer::Once(
        Random::Range(0.0f, 1.25f), [this, t] { DoSetTarget(t.get()); }, this);
}

void NPCMovement::DoSetTarget(NPCMovementTarget* target) {
    if (_setTargetWaited) {
        Ref<NPCMovementTarget> t(target);
        _startTimer = Timer::Once(
            0.1f, [this, t] { BeginTarget(t.get()); }, this);
        return;
    }
    BeginTarget(target);
}

void NPCMovement::BeginTarget(NPCMovementTarget* target) {
    _target = target;
    if (target) target->Begin(this);
    _lasttarget = _target;
}

void NPCMovement::SetDead(bool dead) {
    _dead = dead;
    if (dead) _target = nullptr;
}
