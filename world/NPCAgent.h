#pragma once
#include <optional>
#include <vector>

#include "platform/anim/Locomotion.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Timer.h"
#include "platform/engine/Transform.h"
#include "world/NPCAgentTarget.h"

class Animator;
class NavMeshAgent;
class RagdollHelper;
class SceneObject;

// A pedestrian that wanders the navigation mesh between destination points: it waits a random
// while, takes a point that is not held by more agents than it allows, walks there on its
// navigation-mesh agent carried by the walk's root motion, turns to the point's heading and
// starts over. It stands idle until StartNavigation (or Resume) sets it going. Walkers that step
// onto a lane may register at its waypoint (TrafficWaypoint::AddCharacter) so that cars brake.
//
// Its looks are drawn from the Skins and Clothes of the NPCMovement on the same object, which
// is otherwise left switched off.
class NPCAgent : public Behaviour {
public:
    // The points; one point with more than one child stands for its children.
    std::vector<Ref<Transform>> Destinations;
    float DestinationDelayMin = 1;
    float DestinationDelayMax = 5;

    // Draws before giving up on finding a free point for this round.
    static constexpr int kDraws = 100;
    // Degrees per second it turns to a point's heading on arrival.
    static constexpr float kArrivalTurnSpeed = 20;
    // Degrees per second it turns towards its path while walking.
    static constexpr float kTurnSpeed = 180;

    void StartNavigation();
    // Stands still for 1 s (a second call within it changes nothing).
    void Wait();
    bool IsWaiting() const { return _waiting; }
    void Suspend();
    // Back to wandering; a ragdolled agent stays suspended.
    void Resume();
    bool IsSuspended() const { return _suspended; }
    NPCAgentTarget* Target() const { return _target.get(); }
    Transform* CurrentDestination() const { return _currentDestination.get(); }
    Animator* GetAnimator() const { return _animator.get(); }

    // A point drawn at random among the free ones, none when there is none (kDraws draws).
    Transform* GetNextDestination();

    void Awake() override;
    void Update() override;
    void OnAnimatorMove() override;

private:
    Routine Wander();
    void StartWandering();
    // The point a draw chose: one of the destinations, or of the one destination's children.
    Transform* Draw() const;

    Ref<Transform> _currentDestination;
    Ref<NPCAgentTarget> _target;
    Ref<Transform> _held;  // the point whose NPCAgentTarget is _target
    Ref<Transform> _transf;
    bool _waiting = false;
    bool _suspended = false;
    Ref<RagdollHelper> _ragdoll;
    Ref<NavMeshAgent> _agent;
    Ref<Animator> _animator;
    std::optional<Locomotion> _loco;
    Ref<SceneObject> _skeletonRoot;
    RoutineHandle _wander;
    TimerHandle _waitTimer;
};
