#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Timer.h"

class Material;
class NPCMovementTarget;
class Transform;

// The walking component of one pedestrian: it heads for its target node, hands on to the next
// node on arrival and settles on a final node. What the streamed world relies on is here:
// the target and the last node taken, the delayed start of SetTarget and the dead gate. The
// steering, root motion, waving and ragdoll come with the animation controller.
class NPCMovement : public Behaviour {
public:
    float Speed = 2;
    bool Wave = false;
    float IdleWaveDistance = 30;
    float TurnSpeed = 180;
    Ref<NPCMovementTarget> Target;  // a node to start with, may be none
    std::vector<std::shared_ptr<Material>> Skins;
    std::vector<std::shared_ptr<Material>> Clothes;

    Transform& Transf();
    NPCMovementTarget* LastTarget() const { return _lasttarget.get(); }
    void SetLastTarget(NPCMovementTarget* t) { _lasttarget = t; }
    // The node being walked to, none while idle.
    NPCMovementTarget* CurrentTarget() const { return _target.get(); }
    bool IsDead() const { return _dead; }

    // Sends the pedestrian to a node after a random delay of up to 1.25 s; none stops it at
    // once (and cancels a pending start).
    void SetTarget(NPCMovementTarget* target);
    // The delayed start: waits 0.1 s more when asked to, then BeginTarget.
    void DoSetTarget(NPCMovementTarget* target);
    // Heads for target at once and takes it as the last node.
    void BeginTarget(NPCMovementTarget* target);

    virtual void SetDead(bool dead);

protected:
    Ref<NPCMovementTarget> _target;
    Ref<NPCMovementTarget> _lasttarget;
    TimerHandle _startTimer;
    bool _setTargetWaited = false;
    bool _dead = false;

private:
    Ref<Transform> _transf;
};
