#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshPath.h"

class NavMeshSurface;
class dtPathCorridor;

// Walks its object over the navigation mesh (the placed NavMeshSurfaces). SetDestination
// asks for a path, which is planned in the agents' next step (pathPending until then); each
// step the agent steers towards the next corner of the path at up to `speed`, slowing to stop
// within `stoppingDistance` of the goal, and moves along the mesh surface. The agents step
// after LateUpdate, before the particles (docs/platform.md, "Navigation").
//
// A destination off the mesh gives no path and a warning. An agent whose surface goes (its
// cell is released) loses its path and stands until it is warped or set going on a surface.
class NavMeshAgent : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;          // m/s
    float acceleration = 8.0f;   // m/s², towards the desired velocity
    float angularSpeed = 120.0f; // degrees/s, when it turns the object
    float stoppingDistance = 0;
    bool autoBraking = true;     // slows down for the goal
    bool isStopped = false;      // brakes and stands; the path is kept
    bool updatePosition = true;  // moves the object; else only nextPosition moves
    bool updateRotation = true;  // turns the object to its velocity; off leaves it to others (root motion)

    // False (with a warning) when the agent is not on a navigation mesh.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return _destination; }
    void ResetPath();
    // Puts the agent at the nearest point of the mesh within reach of position; false (and
    // the agent off the mesh) when there is none. A path being followed is planned again.
    bool Warp(const Vector3& position);

    bool hasPath() const { return _hasPath; }
    bool pathPending() const { return _pending; }
    NavMeshPathStatus pathStatus() const { return _status; }
    bool isOnNavMesh() const;
    // Along the path's corners, from the agent to the goal; 0 without a path.
    float remainingDistance() const { return _remaining; }
    // The velocity the agent wants (towards the next corner at its speed); zero at the goal.
    Vector3 desiredVelocity() const { return _desired; }
    // The velocity it moves with. Setting it (root motion) makes the next step move by it.
    Vector3 velocity() const { return _velocity; }
    void SetVelocity(const Vector3& v);
    // The next corner it walks to, and where the simulation has it (the object's position
    // while updatePosition is on).
    Vector3 steeringTarget() const { return _steeringTarget; }
    Vector3 nextPosition() const { return _position; }
    // The corners still ahead, world space.
    const std::vector<Vector3>& corners() const { return _corners; }

    // One step of dt seconds (the engine calls it).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool Attach(const Vector3& world);
    void Detach();
    void Plan();
    void UpdateCorners();

    Ref<NavMeshSurface> _surface;
    std::unique_ptr<dtPathCorridor> _corridor;
    bool _attached = false;
    Vector3 _destination;
    Vector3 _position;  // world
    Vector3 _velocity;
    Vector3 _desired;
    Vector3 _steeringTarget;
    std::vector<Vector3> _corners;
    bool _velocitySet = false;
    bool _pending = false;
    bool _hasPath = false;
    NavMeshPathStatus _status = NavMeshPathStatus::Invalid;
    float _remaining = 0;
};
