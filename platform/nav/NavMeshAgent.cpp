/*
 * Moves an agent over a navigation mesh, with a Detour path corridor holding its place and its
 * route in the surface's space. SetDestination and Warp only mark a goal as pending; Step then
 * plans it, finds the corners ahead, turns them into a desired velocity and moves the corridor.
 * World-space fields such as _position and _corners are worked out again from the corridor, so
 * they follow a surface that moves. Attach must have succeeded before the corridor means anything,
 * and Detach drops the path along with the surface.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavAgents.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"

namespace {
// Sizes the stack buffers in UpdateCorners. With more corners ahead the last one fetched lacks the
// end flag, so braking for the goal waits.
constexpr int kMaxCorners = 32;

std::string Where(const Vector3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}
}  // namespace

// The corridor gets the same capacity as the polygon buffer in Plan, so any planned path fits.
NavMeshAgent::NavMeshAgent() : _corridor(std::make_unique<dtPathCorridor>()) {
    _corridor->init(NavMesh::kMaxPathPolygons);
}

// NavAgents holds plain pointers, so an agent must leave the list before it dies; removing one
// that is not listed does nothing.
NavMeshAgent::~NavMeshAgent() { NavAgents::Get().Remove(*this); }

void NavMeshAgent::OnEnable() {
    NavAgents::Get().Add(*this);
    // May fail: the agent then stays listed, but Step does nothing until SetDestination or Warp
    // attaches it.
    Attach(transform().position());
}

void NavMeshAgent::OnDisable() {
    NavAgents::Get().Remove(*this);
    Detach();
}

// _attached alone is not enough, since the surface can go between steps and only Step notices and
// detaches.
bool NavMeshAgent::isOnNavMesh() const {
    const NavMeshSurface* s = _surface.get();
    return _attached && s && s->isActiveAndEnabled() && s->navMeshData;
}

bool NavMeshAgent::Attach(const Vector3& world) {
    Vector3 nearest;
    NavMeshSurface* s = NavMesh::FindSurface(world, NavMesh::kReachUp, &nearest);
    if (!s) {
        Detach();
        return false;
    }
    const NavMeshData& data = *s->navMeshData;
    const Vector3 local = s->ToLocal(nearest);
    const float centre[3] = {local.x, local.y, local.z};
    // FindSurface gives a point but no polygon, so a second, small search around that point
    // fetches the ref the corridor needs.
    const float half[3] = {0.5f, 0.5f, 0.5f};
    dtPolyRef ref = 0;
    float at[3];
    if (dtStatusFailed(data.query().findNearestPoly(centre, half, &data.filter(), &ref, at)) || !ref) {
        Detach();
        return false;
    }
    _surface = s;
    _attached = true;
    // The corridor now holds just this one polygon; a path planned earlier is gone from it.
    _corridor->reset(ref, at);
    _position = s->ToWorld({at[0], at[1], at[2]});
    if (updatePosition) transform().SetPosition(_position);
    return true;
}

// _position and the object stay where they are; only the tie to the mesh and the motion end.
void NavMeshAgent::Detach() {
    _attached = false;
    _surface.Reset();
    _hasPath = _pending = false;
    _status = NavMeshPathStatus::Invalid;
    _velocity = _desired = Vector3::zero;
    _velocitySet = false;
    _corners.clear();
    _remaining = 0;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isOnNavMesh() && !Attach(transform().position())) {
        Log::Warning("NavMeshAgent: '" + name() + "' is not on a navigation mesh; no path to " + Where(target));
        return false;
    }
    // Several calls before the next step cost one plan, for the last target.
    _destination = target;
    _pending = true;
    return true;
}

// _velocity is kept: with _desired at zero, the following steps brake the agent at its
// acceleration instead of halting it at once.
void NavMeshAgent::ResetPath() {
    _hasPath = _pending = false;
    _status = NavMeshPathStatus::Invalid;
    _corners.clear();
    _remaining = 0;
    _desired = Vector3::zero;
    // Shrinks the corridor to the polygon underfoot, so the agent keeps its place on the mesh.
    if (_attached) _corridor->reset(_corridor->getFirstPoly(), _corridor->getPos());
}

bool NavMeshAgent::Warp(const Vector3& position) {
    const bool following = _hasPath || _pending;
    const Vector3 goal = _destination;
    if (!Attach(position)) return false;
    _velocity = Vector3::zero;
    // Attach has reset the corridor, so a path in progress has to be planned anew from the new
    // place.
    if (following) {
        _destination = goal;
        _pending = true;
    }
    return true;
}

void NavMeshAgent::SetVelocity(const Vector3& v) {
    _velocity = v;
    _velocitySet = true;
}

// Uses _surface and its data unchecked; Step calls this only after testing both.
void NavMeshAgent::Plan() {
    _pending = false;
    _hasPath = false;
    _status = NavMeshPathStatus::Invalid;
    NavMeshSurface& s = *_surface;
    const NavMeshData& data = *s.navMeshData;
    const Vector3 goal = s.ToLocal(_destination);
    const float end[3] = {goal.x, goal.y, goal.z};
    const float reach[3] = {NavMesh::kReach, NavMesh::kReachUp, NavMesh::kReach};
    dtPolyRef endRef = 0;
    float endAt[3];
    if (dtStatusFailed(data.query().findNearestPoly(end, reach, &data.filter(), &endRef, endAt)) || !endRef) {
        Log::Warning("NavMeshAgent: '" + name() + "' destination " + Where(_destination) +
                     " is off the navigation mesh; no path");
        ResetPath();
        return;
    }
    dtPolyRef polys[NavMesh::kMaxPathPolygons];
    int count = 0;
    // Starts from the corridor's own polygon and point, so the agent's place needs no new search.
    const dtStatus status = data.query().findPath(_corridor->getFirstPoly(), endRef, _corridor->getPos(), endAt,
                                                  &data.filter(), polys, &count, NavMesh::kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) {
        Log::Warning("NavMeshAgent: '" + name() + "' finds no path to " + Where(_destination));
        ResetPath();
        return;
    }
    float target[3] = {endAt[0], endAt[1], endAt[2]};
    const bool complete = polys[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // The corridor's target has to lie on its last polygon, so a partial path ends at the point
    // there closest to the goal.
    if (!complete) data.query().closestPointOnPoly(polys[count - 1], endAt, target, nullptr);
    _corridor->setCorridor(target, polys, count);
    _hasPath = true;
    _status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
}

// Clears the results first, so each early return leaves a consistent state with no desired
// velocity.
void NavMeshAgent::UpdateCorners() {
    _corners.clear();
    _desired = Vector3::zero;
    _steeringTarget = _position;
    _remaining = 0;
    if (!_hasPath) return;
    NavMeshSurface& s = *_surface;
    const NavMeshData& data = *s.navMeshData;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    const int n = _corridor->findCorners(verts, flags, polys, kMaxCorners, &data.query(), &data.filter());
    Vector3 from = _position;
    for (int i = 0; i < n; ++i) {
        const Vector3 c = s.ToWorld({verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]});
        // Sums the legs: 3 m to the first corner and 4 m on to the next give 7.
        _remaining += Vector3::Distance(from, c);
        _corners.push_back(c);
        from = c;
    }
    if (_corners.empty()) return;
    _steeringTarget = _corners.front();
    // The path and its corners are kept on arrival; only the desired velocity is zero.
    if (_remaining <= stoppingDistance) return;  // arrived
    float want = speed;
    // The highest speed from which the agent can still stop in the distance left, v = sqrt(2ad).
    // At 8 m/s² and 0.25 m to go that is 2 m/s; at 1 m it is 4, so the default speed of 3.5 still
    // rules.
    if (autoBraking && (flags[n - 1] & DT_STRAIGHTPATH_END))
        want = std::min(want, std::sqrt(2.0f * std::max(acceleration, 0.01f) * (_remaining - stoppingDistance)));
    const Vector3 to = _steeringTarget - _position;
    // Already on the corner: there is no usable direction.
    if (to.sqrMagnitude() < 1e-10f) return;
    _desired = to.normalized() * want;
}

void NavMeshAgent::Step(float dt) {
    NavMeshSurface* s = _surface.get();
    if (!_attached) return;
    if (!s || !s->isActiveAndEnabled() || !s->navMeshData) {
        // The surface went (its cell was released): stand where it left us.
        Detach();
        return;
    }
    const NavMeshData& data = *s->navMeshData;
    // Where the corridor has us, in today's world coordinates (the surface may have moved).
    const float* at = _corridor->getPos();
    _position = s->ToWorld({at[0], at[1], at[2]});
    if (updatePosition) {
        const Vector3 placed = transform().position();
        // The limit is squared: offsets up to 0.1 mm pass as rounding.
        if ((placed - _position).sqrMagnitude() > 1e-8f) {  // someone else moved the object
            const Vector3 local = s->ToLocal(placed);
            const float p[3] = {local.x, local.y, local.z};
            // The corridor moves along the mesh and stops at its edges, so its position is read
            // back rather than taken from the object.
            _corridor->movePosition(p, &data.query(), &data.filter());
            at = _corridor->getPos();
            _position = s->ToWorld({at[0], at[1], at[2]});
        }
    }
    // Planned after the position is brought up to date, so the path starts where the agent now
    // stands.
    if (_pending) Plan();
    UpdateCorners();
    // With no time passed, planning and corners are still refreshed but nothing moves.
    if (!(dt > 0)) return;

    // A velocity from SetVelocity is used as it is for one step; after that the agent eases from
    // it towards the desired one.
    if (_velocitySet) {
        _velocitySet = false;
    } else {
        const Vector3 want = isStopped ? Vector3::zero : _desired;
        // At 8 m/s² and a 0.02 s step the velocity changes by at most 0.16 m/s.
        _velocity = Vector3::MoveTowards(_velocity, want, std::max(acceleration, 0.0f) * dt);
    }
    Vector3 move = _velocity * dt;
    if (move.sqrMagnitude() <= 0) return;
    // Never past the goal.
    if (_hasPath && _corners.size() == 1 && move.magnitude() > _remaining)
        move = _corners.front() - _position;
    const Vector3 local = s->ToLocal(_position + move);
    const float target[3] = {local.x, local.y, local.z};
    // The mesh has the last word: a move that would leave it ends at its boundary, hence the
    // position read back below.
    _corridor->movePosition(target, &data.query(), &data.filter());
    at = _corridor->getPos();
    _position = s->ToWorld({at[0], at[1], at[2]});
    if (updatePosition) transform().SetPosition(_position);
    if (updateRotation) {
        const Vector3 flat(_velocity.x, 0, _velocity.z);
        // Below about 0.01 m/s of horizontal speed the heading is mostly noise, so the object
        // keeps its rotation. Height is left out so that slopes do not tilt it.
        if (flat.sqrMagnitude() > 1e-4f) {
            Transform& t = transform();
            t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), angularSpeed * dt));
        }
    }
    // Run again so that the remaining distance, corners and desired velocity match the place just
    // reached.
    UpdateCorners();
}
