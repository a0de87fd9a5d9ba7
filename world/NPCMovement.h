#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/QVObject.h"
#include "core/QVTools.h"
#include "platform/anim/Locomotion.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Timer.h"
#include "platform/engine/Transform.h"
#include "world/NPCMovementTarget.h"

class Animator;
class CharacterController;
class Collider;
class Material;
class RagdollHelper;

// The walking component of one pedestrian. It turns the body towards its target node and feeds
// speed and direction to the animator's locomotion; the walk clip's root motion then carries
// the body through the character controller, so the pace is the animation's. On arrival it takes
// the next node, settles onto a final node, puts a stuck pedestrian at its node, and lets an idle
// one wave at a camera close by. Delays are one-shot timers owned by the component.
class NPCMovement : public Behaviour {
public:
    float Speed = 2;
    bool Wave = false;
    float IdleWaveDistance = 30;
    float TurnSpeed = 180;                   // degrees per second
    Ref<NPCMovementTarget> Target;           // a node to start with, may be none
    std::vector<std::shared_ptr<Material>> Skins;    // choices for the body's material 0
    std::vector<std::shared_ptr<Material>> Clothes;  // and material 1
    Ref<Collider> HitTrigger;

    // Below this controller speed (m/s), for this long (s), the walker counts as stuck.
    static constexpr float kStuckSpeed = 0.2f;
    static constexpr float kStuckDelay = 0.25f;

    Transform& Transf();
    Animator* GetAnimator();
    RagdollHelper* RH();
    CharacterController* Controller() const { return _controller.get(); }

    NPCMovementTarget* LastTarget() const { return _lasttarget.get(); }
    void SetLastTarget(NPCMovementTarget* t) { _lasttarget = t; }
    // The node being walked to, none while idle.
    NPCMovementTarget* CurrentTarget() const { return _target.get(); }
    Transform* LeftHandIK() const { return _leftHandIK.get(); }
    void SetLeftHandIK(Transform* t) { _leftHandIK = t; }
    Transform* RightHandIK() const { return _rightHandIK.get(); }
    void SetRightHandIK(Transform* t) { _rightHandIK = t; }
    bool IsDead() const { return _dead; }
    bool IsWaving() const { return _waving; }

    void SetAnimatorVariable(std::string_view name, bool value);

    // Sends the pedestrian to a node after a random delay of up to 1.25 s; none stops it at
    // once (and cancels a pending start).
    void SetTarget(NPCMovementTarget* target);
    // The same, calling finishCallback(arg) once the walk ends on a final node.
    void SetTarget(NPCMovementTarget* target, QVTools::CallbackArg finishCallback, QVObject arg);
    // The delayed start: waits while the animator is in or near its waving state, then 0.1 s
    // more, then BeginTarget.
    void DoSetTarget(NPCMovementTarget* target);
    // Heads for target at once and takes it as the last node.
    void BeginTarget(NPCMovementTarget* target);

    void StopWave();
    // The first frame's set-up: controller, locomotion, start node, looks, animation phase.
    void Initialize();
    // Material 0 of the first skinned body at or below it from Skins, material 1 from Clothes.
    void ApplyLooks();

    virtual void SetDead(bool dead);
    virtual bool CanAnimatorMove();

    // Every timer the pedestrian started (start delay, stuck rule, every pending wave) is
    // cancelled and it stops waving: nothing queued acts on it after it leaves its place.
    void CancelTimers();
    // Leaves its place for good: timers cancelled, the node it was heading for finished, no
    // target and no last node. The pool calls this once the cell has read LastTarget.
    void Forget();

    // A vehicle whose body drives into the hit volume faster than this (m/s) knocks the
    // pedestrian down.
    static constexpr float kKnockDownSpeed = 3.0f;
    // The hit volume met `other` (NPCHelper passes it on).
    void Hit(const Collider& other);

    void Start() override;
    void Update() override;
    void OnAnimatorMove() override;
    void OnAnimatorIK(int layer) override;
    void OnDisable() override;

    // Pending wave timers (the idle rule may start one in every frame until one fires).
    std::size_t PendingWaves() const;

protected:
    // One frame of walking, turning, arriving, or idling and waving.
    virtual void Step();
    // Root motion into the character controller.
    virtual void AnimatorMoveStep();

    Ref<NPCMovementTarget> _target;
    Ref<NPCMovementTarget> _lasttarget;
    TimerHandle _startTimer;
    TimerHandle _lockTimer;
    TimerHandle _waveTimer;
    std::vector<TimerHandle> _waveTimers;  // every wave timer still pending, _waveTimer the last
    bool _waving = false;
    bool _setTargetWaited = false;
    bool _dead = false;
    bool _initialized = false;

private:
    void Walk(const Vector3& d);
    void Arrive(NPCMovementTarget& target);
    void Idle();
    void WaveTimerFired();
    void Turn(float degrees);

    Ref<Transform> _transf;
    Ref<CharacterController> _controller;
    Ref<Animator> _animator;
    std::optional<Locomotion> _loco;
    Ref<RagdollHelper> _rh;
    Ref<Transform> _rightHandIK;
    Ref<Transform> _leftHandIK;
    QVTools::CallbackArg _finishCallback;
    QVObject _finishArg;
};
