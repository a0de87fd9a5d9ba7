/*
 * Drives one physics traffic car along the waypoint graph. FixedUpdate measures the real speed,
 * picks an aim point, refreshes the cast ahead when due, and settles _desiredSpeed from the
 * obstacle bands, the waypoint rules and the deadlock rule; steering and pedals then chase that
 * speed. OnTriggerEnter moves the route on through TrafficDriving::PassNext, which calls back into
 * UpdateNextWaypoint to shift the car's registration. Other cars read those registrations to give
 * way, so Reset and OnDestroy have to withdraw them.
 */
#include "world/TrafficLogic.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "world/TrafficWaypoint.h"
#include "world/VXPlayer.h"

namespace {

constexpr float kCastRadius = 1.1f;
constexpr float kPullOver = 1.25f;   // units right of the next waypoint while clearing the road
constexpr float kBreakdown = 2.5f;   // units right of the next waypoint once broken down
constexpr float kRoadCheckInterval = 10.0f;

bool Contains(const std::vector<Ref<TrafficLogic>>& list, const TrafficLogic* car) {
    return std::any_of(list.begin(), list.end(), [car](const Ref<TrafficLogic>& r) { return r.get() == car; });
}

// Whether any of the waypoints with right of way has a physics car heading for it.
bool AnyRegistered(const TrafficWaypoint::Array& priorities) {
    return std::any_of(priorities.begin(), priorities.end(),
                       [](const Ref<TrafficWaypoint>& w) { return w && w->GetPriorityVehicleCount() > 0; });
}

// The car that owns a collider: the object of its rigid body, else the topmost object.
TrafficLogic* CarOf(const Collider* collider) {
    // Null when the collider belongs to no physics traffic car; the deadlock rule then does
    // nothing.
    if (!collider) return nullptr;
    if (Rigidbody* rb = collider->attachedRigidbody()) return rb->GetComponent<TrafficLogic>();
    Transform* t = &collider->transform();
    while (t->parent()) t = t->parent();
    return t->GetComponent<TrafficLogic>();
}

}  // namespace

void TrafficLogic::Awake() {
    WheelVehicle::Awake();
    _transf = &transform();
    Priority = Random::Range(0, 2147483647);
    if (!RaycastOrigin) RaycastOrigin = &transform();
    _control.steerMax = 35;
    if (Renderer* r = BrakeLight.get()) _brakeMat = r->material();
    if (TurnLeftLight && TurnRightLight) {
        _turnLeftMat = TurnLeftLight->material();
        _turnRightMat = TurnRightLight->material();
    }
    // _lamps holds plain pointers while the shared_ptr members keep the materials alive, so
    // replacing one of those members means updating _lamps too.
    _lamps.brake = _brakeMat.get();
    _lamps.left = _turnLeftMat.get();
    _lamps.right = _turnRightMat.get();
}

void TrafficLogic::OnDestroy() {
    // An entry left behind would keep cars on crossing roads waiting for a car that is gone.
    if (TrafficWaypoint* w = _next.get()) w->RemovePriorityVehicle(this);
    if (TrafficWaypoint* w = _forward.get()) w->RemovePriorityVehicle(this);
}

// Sets the pointer alone; registration, leg length and speed limit are handled by
// UpdateNextWaypoint.
void TrafficLogic::SetNext(TrafficWaypoint* next) { _next = next; }

void TrafficLogic::Reset() {
    if (TrafficWaypoint* w = _next.get()) w->RemovePriorityVehicle(this);
    // Without a next waypoint FixedUpdate returns at once, so the car stays undriven until
    // SetNext.
    _next = nullptr;
    if (TrafficWaypoint* w = _forward.get()) w->RemovePriorityVehicle(this);
    _forward = nullptr;
    _malfunction = false;
    _malfwpcount = 0;
    // A breakdown sets this to 0, which turns the road check off; a new time arms it again.
    _nextRayCheckTime = Time::time + kRoadCheckInterval;
    // A car placed again starts with nothing ahead from its previous life: with its cast off
    // (DoRaycast false) an old hit would otherwise hold it at its spawn for ever.
    _hit = false;
    _lastHit = RaycastHit{};
    _forced_drive = false;
}

void TrafficLogic::Suspend() {
    _audioState.clear();
    // Sources that are silent now are not recorded, so Resume leaves them as they were.
    for (AudioSource* a : sceneObject().GetComponentsInChildren<AudioSource>())
        if (a->isPlaying()) {
            _audioState.emplace_back(a);
            a->SetEnabled(false);
        }
    for (const Ref<SceneObject>& o : Suspendables)
        if (SceneObject* s = o.get()) s->SetActive(false);
    // A kinematic body is not moved by forces or gravity, so the car stays put while its driver is
    // off.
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

// --- The road graph ----------------------------------------------------------------------------

void TrafficLogic::OnTriggerEnter(Collider& other) {
    // A broken-down car counts the triggers it enters: the first two raise the count to 1 and 2
    // and are still handled, later ones are ignored, so it stops advancing along the road. Reset
    // clears the count.
    if (_malfwpcount > 1) return;
    if (_malfunction) ++_malfwpcount;
    auto* tw = other.GetComponent<TrafficWaypoint>();
    // Triggers of waypoints the car is not heading for must not move its route on.
    if (!tw || tw != _next.get()) return;
    // Entering against the waypoint's direction does not count as passing it.
    if (Vector3::Angle(transform().forward(), tw->transform().forward()) >= 90) return;
    // The first callback can use _next because PassNext calls it before clearing the reference.
    TrafficDriving::PassNext(
        {_last, _next, _forward, _fwddistance, _turn}, sceneObject(), [this] { _next->RemovePriorityVehicle(this); },
        [this](TrafficWaypoint* next) { UpdateNextWaypoint(next); });
}

void TrafficLogic::UpdateNextWaypoint(TrafficWaypoint* temp) {
    if (TrafficWaypoint* old = _next.get()) old->RemovePriorityVehicle(this);
    temp->AddPriorityVehicle(this);
    // Adds the leg just finished, so it has to come before _totalDistance is overwritten with the
    // new one.
    TravelDistance += _totalDistance;
    _next = temp;
    _stoppedAtLight = false;
    const Vector3 p = transform().position();
    _totalDistance = Vector3::Distance(p, temp->transform().position());
    // Eases into a slower road when the waypoint beyond is less than 8 units away. With limits 50
    // and 30 and the car 4 units from _forward, the weight is 16 / 64 = 0.25 and the limit 35.
    // PassNext has already stored the new _forward by now.
    if (_forward && _forward->SpeedLimit < _next->SpeedLimit) {
        const float d2 = (_forward->transform().position() - p).sqrMagnitude();
        if (d2 < 64) {
            _speedLimit = Mathf::Lerp(_forward->SpeedLimit, _next->SpeedLimit, d2 / 64);
            return;
        }
    }
    _speedLimit = _next->SpeedLimit;
}

bool TrafficLogic::Depends(const TrafficLogic* other) const {
    if (!_next || _next->AdditionalPriorities.empty()) return false;
    for (const Ref<TrafficWaypoint>& w : _next->AdditionalPriorities)
        if (w && Contains(w->Vehicles(), other)) return true;
    if (!_forward || _forward->AdditionalPriorities.empty()) return false;
    for (const Ref<TrafficWaypoint>& w : _forward->AdditionalPriorities)
        if (w && Contains(w->Vehicles(), other)) return true;
    return false;
}

// --- Speed -------------------------------------------------------------------------------------

float TrafficLogic::DeltaTime() const {
    // Outside the fixed step deltaTime is the frame's length, and it can be 0, so the fixed step
    // length is used instead.
    return Time::inFixedTimeStep && Time::deltaTime > 0 ? Time::deltaTime : Time::fixedDeltaTime;
}

float TrafficLogic::StopVehicleTime(float t, int cause) {
    // Start is true only when this cause begins to brake, so one wait is counted once and not on
    // each step.
    if (_braking.Start(cause, _desiredSpeed, t)) ++_figures.gaveWay;
    // As t is distance over speed and is worked out afresh each step, the speed shrinks in
    // proportion to the distance left: 10 m/s at 20 units becomes about 5 m/s at 10 units.
    return TrafficDriving::StopByTime(_desiredSpeed, t, DeltaTime());
}

float TrafficLogic::StopVehicleImpact(float t, int cause) {
    _braking.Start(cause, _desiredSpeed, t);
    return TrafficDriving::StopByImpact(_desiredSpeed, t, DeltaTime());
}

float TrafficLogic::UpdateTrafficObstacles() {
    // Needs a next waypoint, which FixedUpdate checks first. The rules run in order of precedence
    // and the first that applies returns; the speed limit is refreshed only when none does.
    TrafficWaypoint& next = *_next;
    const Transform& origin = RaycastOrigin ? *RaycastOrigin : transform();
    _distance = Vector3::Distance(origin.position(), next.transform().position());
    if (next.Stop()) {
        // Close and slow enough, the body is stopped outright instead of rolling over the line.
        if (_distance < 1 && _speedms < 5.5f) {
            if (Rigidbody* rb = body()) {
                rb->SetVelocity(Vector3::zero);
                rb->SetAngularVelocity(Vector3::zero);
            }
            if (!_stoppedAtLight) ++_figures.stoppedAtLights;
            _stoppedAtLight = true;
            return 0;
        }
        // Slows from the limit towards 2 m/s on approach: with a limit of 50 km/h (13.9 m/s), 20
        // units away gives about 10.9 m/s and 4.9 units gives 2. The 0.1 keeps the divisor above
        // zero.
        return Mathf::Lerp(next.SpeedLimit / 3.6f, 2.0f, 5.0f / (_distance + 0.1f));
    }
    if (AnyRegistered(next.AdditionalPriorities))
        return StopVehicleTime(TrafficDriving::TimeToImpact(_desiredSpeed, _distance), 2);
    // The conflict lies beyond the next waypoint, so the car aims to stop halfway along the link
    // after it.
    if (_forward && AnyRegistered(_forward->AdditionalPriorities))
        return StopVehicleTime(TrafficDriving::TimeToImpact(_desiredSpeed, _distance + 0.5f * _fwddistance), 3);
    if (!next.Characters().empty())
        return StopVehicleImpact(TrafficDriving::TimeToImpact(_desiredSpeed, _distance), 4);
    if (!_forward)
        _speedLimit = next.SpeedLimit;
    else if (_forward->Stop() || !_forward->Characters().empty())
        _speedLimit = next.SpeedLimit * 0.5f;
    else
        _speedLimit = Mathf::Lerp(next.SpeedLimit, _forward->SpeedLimit, 1.0f / (_distance + 0.1f));
    // Forgetting the cause lets the next wait count as a new one.
    _braking.Clear();
    return -1;
}

float TrafficLogic::SpeedWithObstacle(float v, float h) {
    const float dt = DeltaTime();
    if (h >= 25) return v;
    if (h < 0.5f) {
        if (Rigidbody* rb = body()) {
            rb->SetVelocity(Vector3::zero);
            rb->SetAngularVelocity(Vector3::zero);
        }
        return 0;
    }
    // The first two targets follow v, so repeated steps settle at 3 m/s from 15 units up and at
    // about 2.7 m/s from 5 units up; a slower car is raised towards them. At 12 m/s and 15 units
    // the target is 6, and a 0.02 s step gives 11.8.
    if (h >= 15)
        v = Mathf::MoveTowards(v, v / 3 + 2, 10 * dt);
    else if (h >= 5)
        v = Mathf::MoveTowards(v, v * 0.25f + 2, 12 * dt);
    else if (h >= 2)
        v = Mathf::MoveTowards(v, 3, 18 * dt);
    else
        v = Mathf::MoveTowards(v, 0, 24 * dt);
    const float r = UpdateTrafficObstacles();
    // A waypoint rule can only lower the speed here; -1 means that none applies.
    return r >= 0 && r < v ? r : v;
}

void TrafficLogic::ApplyDeadlockRule(Vector3 forward) {
    // Once granted, the permission lasts until a cast finds nothing ahead or the car is reset, and
    // the speed creeps towards 3 m/s at 1 m/s per second.
    if (_forced_drive) {
        _desiredSpeed = Mathf::MoveTowards(_desiredSpeed, 3, DeltaTime());
        return;
    }
    if (_speedms >= 0.1f) return;
    TrafficLogic* o = CarOf(_lastHit.collider);
    if (!o || o == this) return;
    Rigidbody* ob = o->body();
    if (!ob || ob->velocity().magnitude() >= 0.1f) return;
    // Both cars stand. This one goes if the other must give way to it, or if they face each other
    // and it has the higher Priority: of 900 and 400, the 900 car moves. The strict comparison
    // keeps two facing cars from both winning on Priority.
    if (o->Depends(this) || (Vector3::Angle(forward, o->transform().forward()) > 90 && o->Priority < Priority))
        _forced_drive = true;
}

// --- The physics step --------------------------------------------------------------------------

void TrafficLogic::FixedUpdate() {
    if (!_next) return;
    Rigidbody* rb = body();
    const float dt = DeltaTime();
    const float now = Time::time;
    _speedms = rb ? rb->velocity().magnitude() : 0.0f;
    // Taken from the desired speed, not the measured one; it also sets the cast length, so 36 km/h
    // looks 18 units ahead.
    _speed = _desiredSpeed * 3.6f;
    _trafficCheckDistance = Mathf::Clamp(_speed * 0.5f, 5.0f, 50.0f);
    const Transform& t = transform();
    const Vector3 f = t.forward();
    const Vector3 pos = t.position();
    const Transform& next = _next->transform();

    Vector3 a;
    const bool pullOver = !_malfunction && _clearRoadCallback && _clearRoadCallback(QVObject(pos));
    // Counts only the step on which pulling over begins.
    if (pullOver && !_pullingOver) ++_figures.pulledOver;
    _pullingOver = pullOver;
    if (_malfunction) {
        // Dropped on each step, as DoRaycast may be set again from outside; an old hit would keep
        // the car from reaching the roadside.
        _hit = false;
        _doRaycast = false;
        a = next.position() + next.right() * kBreakdown - pos;
        _turn = TurnDirection::Hazards;
    } else if (pullOver) {
        a = next.position() + next.right() * kPullOver - pos;
        _turn = TurnDirection::Right;
    } else {
        a = next.position() - pos;
    }

    if (_doRaycast && now > _nextRay) {
        const Transform& origin = RaycastOrigin ? *RaycastOrigin : t;
        _hit = Physics::SphereCast(origin.position(), kCastRadius, f, _lastHit, _trafficCheckDistance, Traffic,
                                   QueryTriggerInteraction::Ignore);
        // Casts again sooner while something is ahead. Between casts _hit and _lastHit keep their
        // last values.
        _nextRay = now + (_hit ? 0.04f : 0.08f);
        if (_nextRayCheckTime > 0 && now > _nextRayCheckTime && VXPlayer::Instance()) {
            if (XMalfunc) {
                _nextRayCheckTime = 0;
                _malfunction = true;
                ++_figures.brokeDown;
            } else if (Physics::Raycast(pos + Vector3(0, 10, 0), Vector3::down, 12.0f, Traffic,
                                        QueryTriggerInteraction::Ignore)) {
                _nextRayCheckTime = now + kRoadCheckInterval;
            } else {
                _nextRayCheckTime = 0;
                _malfunction = true;
                ++_figures.brokeDown;
            }
        }
    }

    float v = _desiredSpeed;
    if (_hit) {
        v = SpeedWithObstacle(v, _lastHit.distance);
        // Stored first because ApplyDeadlockRule works on _desiredSpeed and may raise it, hence
        // the read back below.
        _desiredSpeed = v;
        ApplyDeadlockRule(f);
        v = _desiredSpeed;
    } else {
        _forced_drive = false;
        const float r = UpdateTrafficObstacles();
        if (r >= 0 && v > 0)
            v = r;
        else if (_malfunction)
            v = a.sqrMagnitude() > 16 ? 4.0f : 0.0f;
        else {
            const float target = _speedLimit / 3.6f;
            // Brakes at 5 and accelerates at 4 m/s per second towards the limit.
            v = Mathf::MoveTowards(v, target, (v > target ? 5.0f : 4.0f) * dt);
        }
    }
    _desiredSpeed = v;

    // Steering towards the aim point; an aim of zero length keeps the last steering.
    if (a.sqrMagnitude() > 1e-8f) {
        // Mostly heads for the aim point, partly lines up with the waypoint's own direction: 20
        // and 10 degrees to the right give 14 + 3 = 17, about 0.49 of full lock at 35.
        const float s = 0.7f * TrafficDriving::SidedAngle(f, a) + 0.3f * TrafficDriving::SidedAngle(f, next.forward());
        _control.steerInput =
            Mathf::Clamp(Mathf::Sign(s) * Mathf::Lerp(0, 1, std::fabs(s) / _control.steerMax), -1.0f, 1.0f);
    }

    const float u = _speedms;
    if (v == 0) {
        _control.brakeInput = 1;
        _control.motorInput = 0;
    } else if (v > u) {
        _control.brakeInput = 0;
        // Wanting 10 m/s at 8 gives a weight of 0.5 and a throttle of 0.55; below 3 m/s at least
        // 0.75 is used to get the car moving.
        _control.motorInput = Mathf::Lerp(0.1f, 1.0f, (v - u) * 0.25f);
        if (u < 3) _control.motorInput = std::max(_control.motorInput, 0.75f);
    } else {
        _control.brakeInput = Mathf::Lerp(0.1f, 1.0f, (u - v) * 0.25f);
        _control.motorInput = 0;
    }

    // When real and desired speed are equal the brake input is exactly 0.1, which leaves the lamp
    // dark.
    _lamps.SetBrake(_control.brakeInput > 0.1f);
    _lamps.Indicate(_turn, now);

    steer = _control.steerInput;
    handbrake = 0;
    // At a standstill, a pedal newly pressed is held back for one step. _lastControl stores the
    // wanted input, not the one sent, so the next step lets it through.
    const bool starting = (_control.brakeInput > 0 && _lastControl.brakeInput == 0) ||
                          (_control.motorInput > 0 && _lastControl.motorInput == 0);
    if (u <= 0.5f && starting) {
        throttle = 0;
        brake = 0;
    } else {
        throttle = _control.motorInput;
        brake = _control.brakeInput;
    }
    _lastControl.brakeInput = _control.brakeInput;
    _lastControl.motorInput = _control.motorInput;
    WheelVehicle::FixedUpdate();
}
