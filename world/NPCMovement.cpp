/*
 * Drives a pedestrian from node to node by _target: while it is set, Step walks towards the node
 * or handles the arrival, and without it the pedestrian idles and may wave. Step turns the body
 * and sets the locomotion's speed and direction; the actual movement comes later, when
 * AnimatorMoveStep passes the clip's root motion to the controller. A node becomes the target
 * through the delayed SetTarget chain, directly through BeginTarget, from Initialize, or as the
 * follower of a reached node. Delayed work sits in timers that CancelTimers clears together.
 */
#include "world/NPCMovement.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "world/NPCMovementTarget.h"
#include "world/RagdollHelper.h"
#include "world/VXLayers.h"

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159f;

// Degrees to turn right (positive) to face `d` from a body turned by `rotation`.
float Heading(const Quaternion& rotation, const Vector3& d) {
    const Vector3 local = Quaternion::Inverse(rotation) * d;
    // Zero is straight ahead; for an unturned body a node at (-1, 0, 0) gives -90, a turn to the
    // left.
    return std::atan2(local.x, local.z) * kRadToDeg;
}

// A uniform pick, none from an empty list.
std::shared_ptr<Material> Pick(const std::vector<std::shared_ptr<Material>>& from) {
    if (from.empty()) return nullptr;
    return from[static_cast<std::size_t>(Random::Range(0, static_cast<int>(from.size())))];
}
}  // namespace

Transform& NPCMovement::Transf() {
    if (!_transf) _transf = &transform();
    return *_transf;
}

// Looked up on first use, so it also works before Initialize has run; a missing animator is
// searched for again at each call.
Animator* NPCMovement::GetAnimator() {
    if (!_animator) _animator = GetComponent<Animator>();
    return _animator.get();
}

RagdollHelper* NPCMovement::RH() {
    if (!_rh) _rh = GetComponent<RagdollHelper>();
    return _rh.get();
}

void NPCMovement::SetAnimatorVariable(std::string_view name, bool value) {
    if (Animator* a = GetAnimator()) a->SetBool(name, value);
}

// --- Targets ---------------------------------------------------------------------------------

void NPCMovement::SetTarget(NPCMovementTarget* target) {
    _setTargetWaited = false;
    // The random pause, the wait for a wave and the final 0.1 s all use _startTimer, so this one
    // cancel drops an earlier request at whatever stage it is.
    _startTimer.Cancel();
    // Stopping this way calls neither the node's Finish nor the finish callback, and the last node
    // is kept.
    if (!target) {
        _target = nullptr;
        return;
    }
    // A short random pause, so that pedestrians placed together do not set off in step.
    Ref<NPCMovementTarget> t(target);
    _startTimer = Timer::Once(
        Random::Range(0.0f, 1.25f), [this, t] { DoSetTarget(t.get()); }, this);
}

void NPCMovement::SetTarget(NPCMovementTarget* target, QVTools::CallbackArg finishCallback, QVObject arg) {
    _finishCallback = std::move(finishCallback);
    _finishArg = std::move(arg);
    SetTarget(target);
}

void NPCMovement::DoSetTarget(NPCMovementTarget* target) {
    // The timers below hold this reference rather than the pointer: a node destroyed during the
    // wait reads none, and the pedestrian then simply stays idle.
    Ref<NPCMovementTarget> t(target);
    if (Animator* a = GetAnimator()) {
        // The next state and both transitions are tested too, so a wave that is just starting or
        // fading out also counts.
        const bool waving = a->GetCurrentAnimatorStateInfo(0).IsName("Waving") ||
                            a->GetNextAnimatorStateInfo(0).IsName("Waving") ||
                            a->GetAnimatorTransitionInfo(0).IsName("FromWavingToIdle") ||
                            a->GetAnimatorTransitionInfo(0).IsName("FromIdleToWaving");
        if (waving) {
            // Not in the middle of a wave: ask again shortly.
            _setTargetWaited = true;
            _startTimer = Timer::Once(
                0.1f, [this, t] { DoSetTarget(t.get()); }, this);
            return;
        }
    }
    // Set only if a wave was met on the way. If the wave ends 0.25 s after the first check, the
    // checks at 0.1 and 0.2 s still wait, the one at 0.3 s passes and the walk begins at 0.4 s.
    if (_setTargetWaited) {
        _startTimer = Timer::Once(
            0.1f, [this, t] { BeginTarget(t.get()); }, this);
        return;
    }
    BeginTarget(target);
}

void NPCMovement::BeginTarget(NPCMovementTarget* target) {
    // Unlike SetTarget with none, a null target here clears the last node as well.
    _target = target;
    if (target) target->Begin(this);
    _lasttarget = _target;
}

// --- Set-up and lifecycle ----------------------------------------------------------------------

void NPCMovement::Initialize() {
    _initialized = true;
    if (!_controller) _controller = GetComponent<CharacterController>();
    Animator* animator = GetAnimator();
    if (!_loco) _loco.emplace(animator);
    // The start node is taken at once, without the random pause of SetTarget.
    if (NPCMovementTarget* t = Target.get()) {
        _target = t;
        t->Begin(this);
        _lasttarget = _target;
    }
    // The hit volume listens for what comes from outside: its own bones inside it are no news.
    if (Collider* hit = HitTrigger.get()) {
        for (Collider* c : sceneObject().GetComponentsInChildren<Collider>(true))
            if (c != hit) Physics::IgnoreCollision(*c, *hit);
    }
    if (!Globals::IsLowMemory()) ApplyLooks();
    if (animator && animator->controller()) {
        animator->speed = 1;
        const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        // Out of step with its neighbours.
        if (!state.name.empty()) animator->Play(state.name, 0, Random::Range(0.0f, 2.0f));
    }
}

void NPCMovement::ApplyLooks() {
    // Skin and clothes drawn from the choices. A body with fewer materials, or an empty list of
    // choices, keeps what it has.
    auto* body = GetComponentInChildren<SkinnedMeshRenderer>();
    if (!body) return;
    std::vector<std::shared_ptr<Material>> materials = body->sharedMaterials();
    const std::vector<std::shared_ptr<Material>>* choices[] = {&Skins, &Clothes};
    bool changed = false;
    for (std::size_t i = 0; i < 2 && i < materials.size(); ++i) {
        if (auto m = Pick(*choices[i])) {
            materials[i] = std::move(m);
            changed = true;
        }
    }
    if (changed) body->SetSharedMaterials(std::move(materials));
}

void NPCMovement::Start() {
    // If Initialize was already called from elsewhere, it is not run a second time.
    if (!_initialized) Initialize();
}

void NPCMovement::OnDisable() { CancelTimers(); }

void NPCMovement::CancelTimers() {
    _startTimer.Cancel();
    _lockTimer.Cancel();
    _waveTimer.Cancel();
    for (TimerHandle& h : _waveTimers) h.Cancel();
    _waveTimers.clear();
    // A wave cut short by the cancel would otherwise never end.
    if (_waving) {
        _waving = false;
        SetAnimatorVariable("Wave", false);
    }
    _setTargetWaited = false;
}

void NPCMovement::Forget() {
    CancelTimers();
    // Only a node already begun is finished; a start still pending went with its timer above.
    if (NPCMovementTarget* t = _target.get()) t->Finish(this);
    _target = nullptr;
    _lasttarget = nullptr;
    _finishCallback = nullptr;
    _finishArg = QVObject();
}

std::size_t NPCMovement::PendingWaves() const {
    // Handles that have fired stay in the list until Idle next sweeps it, so only active ones
    // count. The short timers that end a wave are in the same list and count too.
    return static_cast<std::size_t>(
        std::count_if(_waveTimers.begin(), _waveTimers.end(), [](const TimerHandle& h) { return h.IsActive(); }));
}

void NPCMovement::SetDead(bool dead) {
    _dead = dead;
    RagdollHelper* rh = RH();
    Collider* own = GetComponent<Collider>();
    Animator* animator = GetAnimator();
    if (dead) {
        if (rh) {
            if (SceneObject* root = rh->SkeletonRoot()) RagdollHelper::SetLayerRecursively(*root, VXLayers::NPCDead);
        }
        // With both colliders off, the fallen body is left to the ragdoll's own.
        if (own) own->SetEnabled(false);
        if (HitTrigger) HitTrigger->SetEnabled(false);
        if (rh) {
            rh->SetRagdolled(true);
            if (SceneObject* root = rh->SkeletonRoot()) root->SetActive(true);
        }
        if (animator) animator->SetEnabled(false);
        _lockTimer.Cancel();
        // Without a target CanAnimatorMove is false and Step only idles; _lasttarget stays
        // readable.
        _target = nullptr;
        return;
    }
    // Getting up sets no target, so the pedestrian stands idle until it is given one.
    if (rh) {
        if (rh->Ragdolled()) {
            rh->SetRagdolled(false);
            if (SceneObject* root = rh->SkeletonRoot()) RagdollHelper::SetLayerRecursively(*root, VXLayers::NPC);
        }
        if (own) own->SetEnabled(true);
    }
    if (Collider* hit = HitTrigger.get()) {
        hit->SetEnabled(true);
        hit->transform().SetLocalPosition(Vector3::zero);
    }
    if (animator) animator->SetEnabled(true);
}

void NPCMovement::Hit(const Collider& other) {
    if (_dead) return;
    const Rigidbody* body = other.attachedRigidbody();
    // Only a moving, physics-driven body on a vehicle layer counts; a collider without a rigidbody
    // is ignored.
    if (!body || body->isKinematic() || !(VXLayers::VehicleMask & VXLayers::Mask(body->sceneObject().layer))) return;
    const Vector3 v = body->velocity();
    // This is the vehicle's own speed, not the relative one, so walking into a parked car knocks
    // nobody down.
    if (v.magnitude() < kKnockDownSpeed) return;
    // Goes before the push so that the skeleton is already ragdolled, and so that further contacts
    // return at the first test.
    SetDead(true);
    // Thrown along with the vehicle a little (the push acts in every frame for a quarter second).
    RagdollHelper* rh = RH();
    // A vehicle at 10 m/s along z gives a push of (0, 0.3, 0.8).
    if (SceneObject* root = rh ? rh->SkeletonRoot() : nullptr) rh->AddForce(v * 0.08f + Vector3::up * 0.3f, root->name);
}

bool NPCMovement::CanAnimatorMove() {
    CharacterController* c = _controller.get();
    // AnimatorMoveStep uses the controller without testing it again, so an override must also
    // return false when there is none.
    return c && c->enabled() && _target;
}

// --- The frame ---------------------------------------------------------------------------------

void NPCMovement::Update() { Step(); }

void NPCMovement::Step() {
    NPCMovementTarget* target = _target.get();
    if (!target) {
        Idle();
        return;
    }
    const Vector3 d = target->transform().position() - Transf().position();
    // Height counts in the distance. The comparison includes equality, so a MinDistance of 0 would
    // never be reached.
    if (d.sqrMagnitude() >= target->MinDistance * target->MinDistance)
        Walk(d);
    else
        Arrive(*target);
}

void NPCMovement::Turn(float degrees) { Transf().Rotate(Vector3(0, degrees, 0)); }

void NPCMovement::Walk(const Vector3& d) {
    const float direction = Heading(Transf().rotation(), d);
    // Within 5 degrees the body is left as it is, which keeps it from twitching around the exact
    // heading.
    if (std::fabs(direction) > 5) {
        const float step = Time::deltaTime * TurnSpeed;
        // The turn is cut to what remains, so it cannot overshoot. At 180 degrees per second a
        // frame of 0.02 s allows 3.6 degrees: a heading of -30 turns by -3.6. In a frame of 0.05 s
        // the step is 9, and a heading of 6 turns by 6.
        Turn(std::fabs(direction) < step ? direction : std::copysign(step, direction));
    }
    if (_loco) _loco->Do(Speed, direction);

    // Stuck rule: too slow for a moment and it is put at its node.
    const CharacterController* c = _controller.get();
    // Without a controller the speed reads as zero, so the stuck rule applies.
    const float speed = c ? c->velocity().magnitude() : 0.0f;
    if (speed < kStuckSpeed) {
        // One timer spans the whole slow stretch; starting another in each frame would keep
        // pushing the deadline back. A single frame at kStuckSpeed or above cancels it.
        if (!_lockTimer.IsActive()) {
            _lockTimer = Timer::Once(
                kStuckDelay,
                [this] {
                    _lockTimer = TimerHandle{};
                    // The target is read when the timer fires, so the body goes to the node it is
                    // heading for by then.
                    if (NPCMovementTarget* t = _target.get()) Transf().SetPosition(t->transform().position());
                },
                this);
        }
    } else {
        _lockTimer.Cancel();
    }
}

void NPCMovement::Arrive(NPCMovementTarget& target) {
    Transform* parent = target.Parent.get();
    if (target.ChangeParent && Transf().parent() != parent) Transf().SetParent(parent, true);

    // Asked in every frame spent at the node, so a pedestrian settling on a final node still moves
    // on if a next one turns up.
    if (NPCMovementTarget* next = target.GetNextTarget(this)) {
        target.Finish(this);
        // Set before Begin, so that CurrentTarget already gives the new node while Begin runs.
        // Walking towards it starts in the next frame.
        _target = next;
        next->Begin(this);
        _lasttarget = next;
        return;
    }
    // A final node: stand, slide onto it when it asks, and turn to its heading.
    if (_loco) _loco->Do(0, 0);
    const Transform& node = target.transform();
    const float dt = Time::deltaTime;
    if (target.SnapFinalTarget)
        Transf().SetPosition(Vector3::MoveTowards(Transf().position(), node.position(), 2 * dt));
    Transf().SetRotation(Quaternion::RotateTowards(Transf().rotation(), node.rotation(), dt * TurnSpeed));
    // The limit is a squared distance, so the body counts as on the spot from about 0.32 units
    // away.
    const bool onSpot = !target.SnapFinalTarget || (node.position() - Transf().position()).sqrMagnitude() < 0.1f;
    if (onSpot && Quaternion::Angle(Transf().rotation(), node.rotation()) < 2) {
        target.Finish(this);
        // Cleared before the callback, so that a walk the callback begins is not wiped out
        // afterwards. The last node remains the final one.
        _target = nullptr;
        if (_finishCallback) _finishCallback(_finishArg);
    }
}

void NPCMovement::Idle() {
    if (_loco) _loco->Do(0, 0);
    // No new timer is started during a wave, but those already pending still fire.
    if (!Wave || _waving) return;
    const Camera* eye = Camera::main();
    if (!eye) return;
    const float reach = IdleWaveDistance;
    if ((eye->transform().position() - Transf().position()).sqrMagnitude() > reach * reach) return;
    // One more pending wave each frame while this holds, as the idle rule has it; the list keeps
    // them all so that a cancel reaches every one.
    std::erase_if(_waveTimers, [](const TimerHandle& h) { return !h.IsActive(); });
    // No timer fires before 0.5 s, so at 60 frames a second about 30 are pending by the time the
    // first one can.
    _waveTimer = Timer::Once(
        Random::Range(0.5f, 2.0f), [this] { WaveTimerFired(); }, this);
    _waveTimers.push_back(_waveTimer);
}

void NPCMovement::WaveTimerFired() {
    // A pedestrian that has been given a node since the timer started walks on without waving.
    if (_target) return;
    _waving = true;
    SetAnimatorVariable("Wave", true);
    // Kept in the list as well, so a cancel also reaches the end of a wave; CancelTimers then
    // lowers the flag itself.
    _waveTimers.push_back(Timer::Once(
        0.25f,
        [this] {
            _waving = false;
            SetAnimatorVariable("Wave", false);
        },
        this));
}

void NPCMovement::StopWave() {
    _waveTimer.Cancel();
    for (TimerHandle& h : _waveTimers) h.Cancel();
    _waveTimers.clear();
    // CancelTimers leaves this switch on, and idling then starts new waves; here it goes off, so
    // none follow until it is set again.
    Wave = false;
    _waving = false;
    SetAnimatorVariable("Wave", false);
    if (Animator* a = GetAnimator()) a->CrossFade("Idle", 0.1f, 0);
}

// --- Animation ---------------------------------------------------------------------------------

void NPCMovement::OnAnimatorMove() { AnimatorMoveStep(); }

void NPCMovement::AnimatorMoveStep() {
    const float dt = Time::deltaTime;
    // A frame without time would divide by zero below.
    if (!CanAnimatorMove() || dt == 0) return;
    Animator* a = GetAnimator();
    if (!a) return;
    // SimpleMove takes a speed, so the frame's root motion is divided by its duration.
    _controller->SimpleMove(a->deltaPosition() / dt);
    Transf().SetRotation(a->rootRotation());
}

void NPCMovement::OnAnimatorIK(int) {
    Animator* a = GetAnimator();
    if (!a) return;
    const struct {
        Transform* goal;
        AvatarIKGoal hand;
    } hands[] = {{_rightHandIK.get(), AvatarIKGoal::RightHand}, {_leftHandIK.get(), AvatarIKGoal::LeftHand}};
    for (const auto& h : hands) {
        // A hand without a goal is left to the animation; one with a goal is put fully on it by
        // the weights of 1.
        if (!h.goal) continue;
        a->SetIKPosition(h.hand, h.goal->position());
        a->SetIKRotation(h.hand, h.goal->rotation());
        a->SetIKPositionWeight(h.hand, 1);
        a->SetIKRotationWeight(h.hand, 1);
    }
}
