/*
 * Keeps a camera behind and above a moving target. Each Step eases towards the distance and height
 * that earlier rays left in _wantedDistance and _wantedHeight, then casts a new ray for the next
 * one. The heading comes from the change of position since _lastPos, so call Reset after placing
 * the target somewhere else.
 */
#include "vehicle/CameraSmoothFollow.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

void CameraSmoothFollow::OnEnable() {
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = FOV;
}

void CameraSmoothFollow::Start() { _sensitivity = LookArea::HalfTurnPixels(); }

void CameraSmoothFollow::LateUpdate() {
    if (!Target || !(Time::deltaTime > 0.0f)) return;
    Step(Time::deltaTime);
}

void CameraSmoothFollow::Reset() {
    Transform* target = Target.get();
    if (!target) return;
    const Vector3 t = target->position();
    // With _lastPos already here, the Step below sees no movement and keeps the yaw just set; a
    // jump across the map would otherwise count as speed.
    _lastPos = t;
    _wantedRotationAngle = target->eulerAngles().y;
    _currentVelocity = target->forward() * 2.0f;
    _dist = _wantedDistance = Distance;
    _wantedHeight = t.y + Height;
    const float velocity = VelocityDamping, height = HeightDamping, rotation = RotationDamping;
    VelocityDamping = HeightDamping = RotationDamping = 1000.0f;
    // A reset while the game stands (time scale 0) still snaps.
    Step(Time::deltaTime > 0.0f ? Time::deltaTime : Time::fixedDeltaTime);
    VelocityDamping = velocity;
    HeightDamping = height;
    RotationDamping = rotation;
}

void CameraSmoothFollow::ScanTouches() {
    for (const Touch& touch : Input::touches()) {
        if (touch.phase == TouchPhase::Began && _orbitFingerId < 0 && LookArea::Contains(touch.position)) {
            // Starts from the yaw now shown, so that taking hold does not swing the view.
            _mouseX = transform().eulerAngles().y;
            _orbitActive = true;
            _orbitFingerId = touch.fingerId;
            _orbitTime = Time::time;
            _lastTouchPos = touch.position;
            _orbited = true;
            break;
        }
        if (touch.phase == TouchPhase::Moved && touch.fingerId == _orbitFingerId) {
            _orbitTime = Time::time;
            _mouseX += (touch.position.x - _lastTouchPos.x) * 180.0f / _sensitivity;
            _lastTouchPos = touch.position;
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            _orbitFingerId = -1;
            _orbitActive = false;
        }
    }
}

// Needs a target and a dt above 0, which it divides by; both callers see to that.
void CameraSmoothFollow::Step(float dt) {
    Transform& target = *Target.get();
    Transform& cam = transform();
    const Vector3 t = target.position();

    // 1. The direction of travel, when the target moves fast enough to have one.
    Vector3 v = (t - _lastPos) / dt;
    v.y = 0.0f;
    // Below about 0.84 units a second (the root of 0.7) the last heading stands, so that small
    // movements at rest do not turn the camera.
    if (v.sqrMagnitude() > 0.7f) {
        _currentVelocity = Vector3::Lerp(_currentVelocity, v, VelocityDamping * dt);
        _wantedRotationAngle = std::atan2(_currentVelocity.x, _currentVelocity.z) * Mathf::Rad2Deg;
    }
    _lastPos = t;
    if (!FollowVelocity) _wantedRotationAngle = target.eulerAngles().y;

    // 2, 3. Distance, yaw and height ease towards what is wanted.
    _dist = Mathf::MoveTowards(_dist, _wantedDistance, 3.0f * HeightDamping * dt);
    const float camYaw = cam.eulerAngles().y;
    const float yaw = Mathf::LerpAngle(camYaw, _wantedRotationAngle, RotationDamping * dt);
    const float height = Mathf::Lerp(cam.position().y, _wantedHeight, HeightDamping * dt);
    Quaternion r = Quaternion::Euler(0.0f, yaw, 0.0f);

    // 4. Orbit.
    if (Orbit) {
        ScanTouches();
        // The 1.5 s run from the finger's last start or move. The lock holds only an orbit made
        // since LockWhenOrbited was called.
        if (_orbitActive || Time::time - _orbitTime < 1.5f || !AutoRotateBack || (_lockWhenOrbited && _orbited))
            r = Quaternion::Euler(0.0f, Mathf::LerpAngle(camYaw, _mouseX, 4.0f * dt), 0.0f);
        else
            _mouseX = 0.0f;
    }

    // 5. Keep clear of what stands between the target and the wanted place.
    Vector3 wanted = t - r * Vector3::forward * Distance;
    wanted.y = t.y + Height;
    const Vector3 toWanted = wanted - t;
    const float reach = toWanted.magnitude();
    RaycastHit hit;
    if (reach > 0.0f && Physics::Raycast(t, toWanted / reach, hit, reach, CollisionLayers, QueryTriggerInteraction::Collide)) {
        // A trigger hit first leaves both wanted values as they were.
        if (!hit.collider || !hit.collider->isTrigger()) {
            _wantedHeight = hit.point.y;
            const float rise = hit.point.y - t.y;
            // The level part of the ray: 5 long with a rise of 3 gives 4. The 0 keeps rounding
            // from handing the root a negative number.
            _wantedDistance = std::sqrt(std::max(0.0f, hit.distance * hit.distance - rise * rise));
        }
    } else {
        _wantedDistance = Distance;
        _wantedHeight = t.y + Height;
    }

    // 6. Place it, looking at the target but never upwards.
    Vector3 at = t - r * Vector3::forward * _dist;
    at.y = height;
    cam.SetPosition(at);
    Vector3 look = t + Vector3::up * (Height * TargetHeightRatio);
    // With the aim 2.5 above the target and the camera only 1 above, the aim drops to 0.8.
    if (at.y < look.y) look.y = at.y - 0.2f;
    if ((look - at).sqrMagnitude() > 1e-12f) cam.LookAt(look);
}
