/*
 * Drives a light traffic car from waypoint to waypoint by setting its body's velocity in each
 * physics step. OnTriggerEnter moves the route on, and UpdateNextWaypoint keeps the car listed on
 * the waypoint it heads for, where other cars see it when they check right of way. FixedUpdate
 * holds the car to the ground, moves its speed towards the limit, lowers it for obstacles and
 * waypoint rules, and then applies speed, sound, steering and lamps. _desiredSpeed carries the
 * speed from one step to the next in units per second, while limits and _speed are in km/h.
 */
#include "world/SimpleTraffic.h"

#include "core/LocalPlayer.h"
#include "core/QVTools.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "world/GameManager.h"
#include "world/TrafficWaypoint.h"

void SimpleTraffic::Awake() {
    _transf = &transform();
    _body = GetComponent<Rigidbody>();
    _audio = GetComponent<AudioSource>();
    GameManager* gm = GameManager::Instance();
    // Left null unless the manager is a car game manager, which turns off the swerve for a free
    // road in FixedUpdate.
    _vxg = gm && gm->IsCarGameManager() ? gm : nullptr;
}

// Takes the car off its waypoints, so that they do not go on counting it.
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

// --- Driving ---------------------------------------------------------------------------------------

namespace {

constexpr int kUnset = 2147483647;  // Priority before the first waypoint

bool AnySimple(const RefList<TrafficWaypoint>& priorities) {
    for (const Ref<TrafficWaypoint>& w : priorities)
        if (w && w->GetSimpleVehicleCount() > 0) return true;
    return false;
}

}  // namespace

void SimpleTraffic::Start() {
    Priority = kUnset;
    if (Renderer* r = BrakeLight.get()) _brakeMat = r->material();
    // Indicators are set up as a pair: with one renderer missing, both materials stay null.
    if (TurnLeftLight && TurnRightLight) {
        _turnLeftMat = TurnLeftLight->material();
        _turnRightMat = TurnRightLight->material();
    }
    // The lamps get plain pointers; the shared_ptr members keep the materials alive for them.
    _lamps.brake = _brakeMat.get();
    _lamps.left = _turnLeftMat.get();
    _lamps.right = _turnRightMat.get();
}

bool SimpleTraffic::Depends(const SimpleTraffic* other) const {
    if (!_next) return false;
    for (const Ref<TrafficWaypoint>& w : _next->AdditionalPriorities)
        if (w)
            for (const Ref<SimpleTraffic>& v : w->SimpleVehicles())
                if (v.get() == other) return true;
    return false;
}

void SimpleTraffic::OnTriggerEnter(Collider& other) {
    auto* tw = other.GetComponent<TrafficWaypoint>();
    // Waypoints facing 90 degrees or more away from the car's heading are ignored, such as those
    // of an oncoming lane.
    if (!tw || Vector3::Angle(transform().forward(), tw->transform().forward()) >= 90) return;
    if (!_next) {
        _next = tw;
        // Drawn once and kept through Reset, so a car reused later has the same rank in a
        // standoff.
        if (Priority == kUnset) Priority = Random::Range(0, kUnset);
    }
    if (tw != _next.get()) return;
    // Works on the route fields themselves and gets two callbacks: one takes the car off its
    // current waypoint, the other moves it on to a new one.
    TrafficDriving::PassNext(
        {_last, _next, _forward, _fwddistance, _turn}, sceneObject(), [this] { _next->RemoveSimpleVehicle(this); },
        [this](TrafficWaypoint* next) { UpdateNextWaypoint(next); });
}

void SimpleTraffic::UpdateNextWaypoint(TrafficWaypoint* temp) {
    // Removing before adding keeps the car listed even when temp is the waypoint it already heads
    // for. temp must not be null.
    if (TrafficWaypoint* old = _next.get()) old->RemoveSimpleVehicle(this);
    temp->AddSimpleVehicle(this);
    // Adds the straight length of the leg just ended, measured when that leg began; it is 0 for
    // the first one.
    TravelDistance += _totalDistance;
    _next = temp;
    _totalDistance = Vector3::Distance(transform().position(), temp->transform().position());
    _speedLimit = _next->SpeedLimit;
    if (_forward && _forward->SpeedLimit < _next->SpeedLimit) {
        const float d2 = (_forward->transform().position() - _next->transform().position()).sqrMagnitude();
        // Eases a rise in the limit when the two waypoints are less than 8 units apart (64 is the
        // square). With limits 30 and 50 and a gap of 4, 16/64 gives 35. It stands until
        // UpdateTrafficObstacles sets the limit anew.
        if (d2 < 64) _speedLimit = Mathf::Lerp(_forward->SpeedLimit, _next->SpeedLimit, d2 / 64);
    }
}

float SimpleTraffic::StopVehicleTime(float t, int cause, float dt) {
    _braking.Start(cause, _desiredSpeed, t);
    return TrafficDriving::StopByTime(_desiredSpeed, t, dt);
}

float SimpleTraffic::StopVehicleImpact(float t, int cause, float dt) {
    _braking.Start(cause, _desiredSpeed, t);
    return TrafficDriving::StopByImpact(_desiredSpeed, t, dt);
}

// Returns the speed to brake to, or -1 when nothing at the waypoints calls for braking; 0 is a
// real result, so callers test for r >= 0. The first matching rule wins and its number is recorded
// as the cause: 1 stop, 2 priority traffic at the next waypoint, 3 the same at the forward one, 4
// characters on the way. Needs a non-null _next.
float SimpleTraffic::UpdateTrafficObstacles(float dt) {
    TrafficWaypoint& next = *_next;
    const Transform& origin = RaycastOrigin ? *RaycastOrigin : transform();
    _distance = Vector3::Distance(origin.position(), next.transform().position());
    if (next.Stop()) {
        const float r = StopVehicleImpact(TrafficDriving::TimeToImpact(_desiredSpeed, _distance), 1, dt);
        if (_distance >= 1) return r;
        if (Rigidbody* rb = _body.get()) {
            rb->SetVelocity(Vector3::zero);
            rb->SetAngularVelocity(Vector3::zero);
        }
        return 0;
    }
    if (AnySimple(next.AdditionalPriorities))
        return StopVehicleTime(TrafficDriving::TimeToImpact(_desiredSpeed, _distance), 2, dt);
    // Aims halfway along the leg beyond the next waypoint: 10 units to go and a leg of 20 give a
    // distance of 20.
    if (_forward && AnySimple(_forward->AdditionalPriorities))
        return StopVehicleTime(TrafficDriving::TimeToImpact(_desiredSpeed, _distance + 0.5f * _fwddistance), 3, dt);
    if (!next.Characters().empty())
        return StopVehicleImpact(TrafficDriving::TimeToImpact(_desiredSpeed, _distance), 4, dt);
    // Starts from the waypoint's own limit on each call, so the halving below does not add up over
    // steps: 50 becomes 25 and stays there.
    _speedLimit = next.SpeedLimit;
    if (_forward && (_forward->Stop() || !_forward->Characters().empty())) _speedLimit *= 0.5f;
    _braking.Clear();
    return -1;
}

// Nearer bands brake harder. At v = 15, h = 12 and dt = 0.02 the speed moves towards 5 by 0.2, to
// 14.8; a lower speed asked for by the waypoints then wins. Under 0.5 units the car stops at once.
float SimpleTraffic::SpeedWithObstacle(float v, float h, float dt) {
    if (h >= 16) return v;
    if (h < 0.5f) return 0;
    if (h >= 10)
        v = Mathf::MoveTowards(v, v / 3, 10 * dt);
    else if (h >= 3)
        v = Mathf::MoveTowards(v, v * 0.25f, 12 * dt);
    else
        v = Mathf::MoveTowards(v, 0, 24 * dt);
    const float r = UpdateTrafficObstacles(dt);
    return r >= 0 && r < v ? r : v;
}

void SimpleTraffic::FixedUpdate() {
    if (!_next) return;
    const float dt = Time::inFixedTimeStep && Time::deltaTime > 0 ? Time::deltaTime : Time::fixedDeltaTime;
    const float now = Time::time;
    const float v0 = _desiredSpeed;
    Transform& t = transform();

    RaycastHit ground;
    // Speed bumps are passed over, so the car is not lifted or tilted by them.
    if (Physics::Raycast(t.position(), -t.up(), ground, 5.0f, Ground) && ground.collider &&
        ground.collider->sceneObject().name != "SpeedBump") {
        _groundHit = ground;
        t.SetPosition(ground.point + t.up() * GroundOffset);
        // Turns the car's up axis onto the ground normal on top of its present rotation, which
        // keeps its heading.
        t.SetRotation(Quaternion::FromToRotation(t.up(), ground.normal) * t.rotation());
    }
    _speed = _desiredSpeed * 3.6f;
    // Looks further ahead at speed: 10 units per second is 36 km/h and gives 18 units, held
    // between 5 and 30.
    _trafficCheckDistance = Mathf::Clamp(_speed * 0.5f, 5.0f, 30.0f);
    const Vector3 f = t.forward();
    const Vector3 pos = t.position();
    const Transform& next = _next->transform();
    Vector3 a = next.position() - pos;
    if (GameManager* gm = _vxg.get(); gm && gm->NeedFreeRoad(pos)) {
        // Aims 2 units to the right of the waypoint to clear the road, and signals right.
        a = next.position() + next.right() * 2.0f - pos;
        _turn = TurnDirection::Right;
    }

    float v = _desiredSpeed;
    const float target = _speedLimit / 3.6f;
    v = Mathf::MoveTowards(v, target, (v > target ? 4.0f : 2.0f) * dt);
    // Stored before the obstacle checks because the braking helpers read _desiredSpeed; v0 keeps
    // the speed at the start of the step for the sound and the brake lamp.
    _desiredSpeed = v;

    // Rays are cast only every 0.08 s, or 0.04 s with something ahead; in between, the last result
    // still counts. An unset origin falls back to the car's own position, and the first hit ends
    // the search.
    if (now > _nextRay) {
        _hit = false;
        for (const Ref<Transform>& o : {RaycastOrigin, Raycast1, Raycast2}) {
            const Transform* from = o ? o.get() : &t;
            if (Physics::Raycast(from->position(), f, _lastHit, _trafficCheckDistance, Traffic)) {
                _hit = true;
                break;
            }
        }
        _nextRay = now + (_hit ? 0.04f : 0.08f);
    }
    if (_hit) {
        v = SpeedWithObstacle(v, _lastHit.distance, dt);
        if (_forced_drive) {
            v = Mathf::MoveTowards(v, 3, dt);
        } else if (_speed < 0.1f && _lastHit.collider) {
            Rigidbody* rb = _lastHit.collider->attachedRigidbody();
            SimpleTraffic* o = rb ? rb->GetComponent<SimpleTraffic>() : nullptr;
            // Breaks a standoff between two standing cars: this one goes if the other waits for it
            // or has the lower Priority. With 7 against 3, the car with 7 moves. The flag takes
            // effect from the next step and lasts until the way ahead is clear.
            if (o && o != this && o->_speed < 0.1f && (o->Depends(this) || o->Priority < Priority)) _forced_drive = true;
        }
    } else {
        _forced_drive = false;
        const float r = UpdateTrafficObstacles(dt);
        if (r >= 0) v = r;
    }
    _desiredSpeed = v;

    // Wheels spin on screen only; a wheel radius of 0 gives no spin rather than a division by zero.
    if (v > 0 && _visible && WheelRadius > 0) {
        // Distance over circumference: radius 0.25 at 10 units per second and dt = 0.02 gives
        // about 46 degrees.
        const float degrees = dt * v / (WheelRadius * 2 * Mathf::PI) * 360.0f;
        for (const Ref<Transform>& w : Wheels)
            if (Transform* wheel = w.get()) wheel->Rotate({degrees, 0, 0});
    }
    if (AudioSource* audio = _audio.get(); audio && v != v0) {
        audio->volume = Mathf::Clamp01(BaseVolume * v / 10) * LocalPlayer::Instance().SoundFxVolume;
        audio->pitch = BasePitch * v / 10 + 0.5f;
    }
    if (Rigidbody* rb = _body.get()) {
        rb->SetVelocity(f * v);
        rb->SetAngularVelocity(Vector3::zero);
    }
    const Vector3 flat(a.x, 0, a.z);
    // A standing car does not turn on the spot, and an aim point straight above or below gives no
    // direction to look in.
    if (v > 0.1f && flat.sqrMagnitude() > 1e-8f) {
        const float k = _speed > 20 ? _speed / 10 : 2.0f;
        const float alpha = Vector3::Angle(flat, f);
        // Turns by a share of the remaining angle, so the car eases into its heading: 30 degrees
        // off at 50 km/h (k = 5) with dt = 0.02 gives 3 degrees. Up to 20 km/h k stays at 2.
        t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), dt * alpha * k));
    }
    _lamps.SetBrake(v0 > v);
    _lamps.Indicate(_turn, now, false);
}
