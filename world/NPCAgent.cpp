/*
 * Splits a pedestrian's walk between a routine and the frame. Wander waits, claims a free point,
 * hands it to the navigation agent and ends; Update then steers and animates towards it, turns the
 * body to the point's heading on arrival, clears _currentDestination and starts the next Wander.
 * OnAnimatorMove feeds the clip's root motion back to the agent as its velocity. _held and _target
 * outlive _currentDestination, because the claim lasts until the next point is chosen.
 */
#include "world/NPCAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshAgent.h"
#include "world/NPCMovement.h"
#include "world/RagdollHelper.h"

void NPCAgent::Awake() {
    _transf = &transform();
    _animator = GetComponent<Animator>();
    _loco.emplace(_animator.get());
    _agent = GetComponent<NavMeshAgent>();
    _ragdoll = GetComponent<RagdollHelper>();
    // Only direct children are searched and the first tagged one is taken; without one, Suspend
    // and Resume leave the skeleton alone.
    for (Transform* child : transform().children()) {
        if (child->sceneObject().CompareTag("Skeleton")) {
            _skeletonRoot = &child->sceneObject();
            break;
        }
    }
    // Only the looks are used from that component; its targets and timers are not touched here.
    if (NPCMovement* looks = GetComponent<NPCMovement>()) looks->ApplyLooks();
}

// --- Destinations ------------------------------------------------------------------------------

Transform* NPCAgent::Draw() const {
    if (Destinations.empty()) return nullptr;
    // A single point with three children yields child 0, 1 or 2; with one child or none the point
    // itself is drawn.
    const Transform* one = Destinations.size() == 1 ? Destinations[0].get() : nullptr;
    if (one && one->childCount() > 1) return one->GetChild(Random::Range(0, one->childCount()));
    return Destinations[static_cast<std::size_t>(Random::Range(0, static_cast<int>(Destinations.size())))].get();
}

namespace {
// A point without a target of its own takes anyone.
bool Free(const Transform* point) {
    const NPCAgentTarget* t = point->sceneObject().GetComponent<NPCAgentTarget>();
    return !t || t->IsAvailable();
}
}  // namespace

Transform* NPCAgent::GetNextDestination() {
    Transform* d = Draw();
    // The draw before the loop counts as the first, so at most kDraws are made. None can therefore
    // come back although a rare free point exists.
    for (int draws = 1; d && !Free(d); ++draws) {
        if (draws >= kDraws) return nullptr;
        d = Draw();
    }
    return d;
}

Routine NPCAgent::Wander() {
    for (;;) {
        if (Destinations.empty()) co_return;
        co_await Seconds{Random::Range(DestinationDelayMin, DestinationDelayMax)};
        Transform* d = GetNextDestination();
        if (!d) continue;  // nothing free: wait again
        // The old claim is given up only after the draw, so the agent still counts as a holder
        // during it and cannot draw the same point again if that allows just one.
        if (NPCAgentTarget* old = _target.get()) old->RemoveAgent(this);
        _target = d->sceneObject().GetComponent<NPCAgentTarget>();
        if (NPCAgentTarget* t = _target.get()) t->AddAgent(this);
        _held = d;
        _currentDestination = d;
        if (NavMeshAgent* a = _agent.get(); a && a->enabled()) a->SetDestination(d->position());
        co_return;
    }
}

void NPCAgent::StartWandering() {
    // Stopping the old routine first keeps one wait running at a time; a repeated call starts the
    // delay afresh.
    StopRoutine(_wander);
    if (isActiveAndEnabled()) _wander = StartRoutine(Wander());
}

void NPCAgent::StartNavigation() { StartWandering(); }

void NPCAgent::Wait() {
    if (_waiting) return;
    _waiting = true;
    _waitTimer = Timer::Once(
        1.0f, [this] { _waiting = false; }, this);
}

// --- Suspend and resume ------------------------------------------------------------------------

void NPCAgent::Suspend() {
    _suspended = true;
    if (SceneObject* s = _skeletonRoot.get()) s->SetActive(false);
    if (Animator* a = _animator.get()) a->SetEnabled(false);
    if (NavMeshAgent* a = _agent.get(); a && a->enabled()) {
        a->isStopped = true;
        a->SetEnabled(false);
    }
    SetEnabled(false);
}

void NPCAgent::Resume() {
    if (SceneObject* s = _skeletonRoot.get()) s->SetActive(true);
    // The skeleton is active again by now, but a ragdolled body keeps its animator, agent and this
    // component off.
    if (RagdollHelper* r = _ragdoll.get(); r && r->Ragdolled()) return;
    _suspended = false;
    if (Animator* a = _animator.get()) a->SetEnabled(true);
    NavMeshAgent* agent = _agent.get();
    if (agent) agent->SetEnabled(true);
    SetEnabled(true);
    if (agent) agent->isStopped = false;
    // An interrupted walk or arrival turn goes on to the same point with its claim intact.
    // Otherwise a new draw is started, which needs the component enabled above, as StartWandering
    // does nothing on a disabled one.
    if (Transform* d = _currentDestination.get()) {
        if (agent) agent->SetDestination(d->position());
    } else {
        StartWandering();
    }
}

// --- The frame ---------------------------------------------------------------------------------

void NPCAgent::Update() {
    if (_suspended || !_animator || !_loco) return;
    NavMeshAgent* agent = _agent.get();
    if (_waiting) {
        _loco->Do(0, 0);
        return;
    }
    const float stop = agent ? agent->stoppingDistance : 0;
    const Transform* held = _held.get();
    if (held && (held->position() - _transf->position()).sqrMagnitude() > stop * stop) {
        const Vector3 desired = agent ? agent->desiredVelocity() : Vector3::zero;
        // In the body's own frame x is right and z ahead, so a local velocity of (1, 0, 1) gives a
        // direction of 45 degrees to the right.
        const Vector3 local = Quaternion::Inverse(_transf->rotation()) * desired;
        const float direction = std::atan2(local.x, local.z) * 180.0f / 3.14159f;
        // The walk clip goes straight ahead, so the body turns itself towards the path.
        if (desired.sqrMagnitude() > 1e-6f) {
            const float step = kTurnSpeed * Time::deltaTime;
            _transf->Rotate(Vector3(0, std::clamp(direction, -step, step), 0));
        }
        _loco->Do(desired.magnitude(), direction);
        return;
    }
    _loco->Do(0, 0);
    if (Transform* d = _currentDestination.get()) {
        // There: face the way the point looks, then choose the next one.
        if (agent) agent->ResetPath();
        _transf->SetRotation(
            Quaternion::RotateTowards(_transf->rotation(), d->rotation(), kArrivalTurnSpeed * Time::deltaTime));
        if (Quaternion::Angle(_transf->rotation(), d->rotation()) < 2) {
            // Cleared before the restart so that this branch runs once per arrival; repeated every
            // frame, it would restart the delay each time and the wait would not end.
            _currentDestination = nullptr;
            StartWandering();
        }
    }
}

void NPCAgent::OnAnimatorMove() {
    const float dt = Time::deltaTime;
    Animator* a = _animator.get();
    NavMeshAgent* agent = _agent.get();
    if (dt <= 0.0001f || !a || !agent) return;
    // The root motion is a distance per frame: 0.03 m in a frame of 0.02 s becomes 1.5 m/s. Very
    // short frames are skipped above to keep the division from blowing up.
    agent->SetVelocity(a->deltaPosition() / dt);
    _transf->SetRotation(a->rootRotation());
}
