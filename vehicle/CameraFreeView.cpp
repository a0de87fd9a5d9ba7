/*
 * Turns steering, gamepad and touch input into the local pose of a cab camera, one Step per
 * unpaused frame. A Step reads the looks into m_rotH and m_rotV, then takes one way out: leaning
 * on the tween, coming back from it, easing to rest or easing to the wanted view. Reset does
 * nothing until Target has set an eye point.
 */
#include "vehicle/CameraFreeView.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/TweenTransform.h"

namespace {
// Angles read back in [0, 360) as (-180, 180], so that looking left is negative.
float Signed(float a) { return a > 180.0f ? a - 360.0f : a; }
}  // namespace

// An angle in the gap between the limits goes to the nearer one on the circle. With -30 to 50, 60
// lies 50 past the middle (10) and gives 50; 300 lies 290 past it and gives -30.
float CameraFreeView::ClampAngle(float a, float min, float max) {
    while (max < min) max += 360.0f;
    while (a > max) a -= 360.0f;
    while (a < min) a += 360.0f;
    if (a > max) return a - (max + min) * 0.5f < 180.0f ? max : min;
    return a;
}

void CameraFreeView::Awake() {
    const Vector3 e = transform().localEulerAngles();
    m_rotH = _defaultRotationY = Signed(e.y);
    m_rotV = _defaultRotationX = Signed(e.x);
    _tt = GetComponent<TweenTransform>();
    if (!_tt) _tt = sceneObject().AddComponent<TweenTransform>();
    // Step samples the tween by hand, so the component must not run on its own.
    _tt->SetEnabled(false);
    _sensitivity = LookArea::HalfTurnPixels();
}

void CameraFreeView::OnEnable() { Reset(); }

void CameraFreeView::Target(Transform* point) {
    _target = point;
    if (point && point->childCount() >= 2 && _tt) {
        _tt->from = point->GetChild(0);
        _tt->to = point->GetChild(1);
    }
}

void CameraFreeView::SetLocalEulerAngles(Vector3 angles) {
    m_rotH = _defaultRotationY = Signed(angles.y);
    m_rotV = _defaultRotationX = Signed(angles.x);
}

void CameraFreeView::Reset() {
    Transform* point = _target.get();
    if (!point) return;
    const Vector3 e = point->localEulerAngles();
    m_rotH = _defaultRotationY = Signed(e.y);
    m_rotV = _defaultRotationX = Signed(e.x);
    transform().SetLocalPosition(point->localPosition());
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = FOV;
    const float h = dampingH, v = dampingV;
    // At 0.02 s a damping of 1000 makes the blend share 20 instead of 0.08, so easing lands at
    // once; the real values go back afterwards. While paused, deltaTime is 0 and the fixed step
    // stands in.
    dampingH = dampingV = 1000.0f;
    Step(Time::deltaTime > 0.0f ? Time::deltaTime : Time::fixedDeltaTime);
    dampingH = h;
    dampingV = v;
}

void CameraFreeView::LateUpdate() {
    if (Time::deltaTime > 0.0f) Step(Time::deltaTime);
}

void CameraFreeView::EaseTowards(float pitch, float yaw, float dt) {
    Transform& cam = transform();
    const Vector3 e = cam.localEulerAngles();
    const float x = Mathf::LerpAngle(e.x, pitch, dampingV * dt);
    const float y = Mathf::LerpAngle(e.y, yaw, dampingH * dt);
    cam.SetLocalEulerAngles({x, y, e.z});
    // The eased angle can pass 360: from 350 towards 20 it may reach 380, which Repeat and Signed
    // store as 20.
    m_rotH = Signed(Mathf::Repeat(y, 360.0f));
    m_rotV = Signed(Mathf::Repeat(x, 360.0f));
}

void CameraFreeView::Step(float dt) {
    Transform& cam = transform();
    // 1. The rest view glances into the turn.
    const float steer = _steer ? _steer() : 0.0f;
    const float s = std::abs(steer);
    if (s > 0.1f) {
        // Blends from straight ahead, not from the default yaw: steer -0.5 with 10 degrees gives
        // -5.
        _restRotationY = Mathf::LerpAngle(0.0f, LookTurnDegrees, s);
        if (steer < 0.0f) _restRotationY = -_restRotationY;
    } else {
        _restRotationY = _defaultRotationY;
    }
    _restRotationX = _defaultRotationX;

    // 2, 3. Looking around: gamepad, then touches.
    if (IsGamepad && IsGamepad()) {
        const float x = Input::GetAxis("Mouse X") * sensitivityH, y = Input::GetAxis("Mouse Y") * sensitivityV;
        if (x != 0.0f || y != 0.0f) {
            _LookTime = Time::time;
            m_rotH -= x;
            m_rotV -= y;
        }
    }
    for (const Touch& touch : Input::touches()) {
        if (touch.phase == TouchPhase::Began && _fingerId < 0 && LookArea::Contains(touch.position)) {
            _fingerId = touch.fingerId;
            _LookTime = Time::time;
            _lastTouchPos = touch.position;
            break;
        }
        if (touch.phase == TouchPhase::Moved && touch.fingerId == _fingerId) {
            _LookTime = Time::time;
            m_rotH += (touch.position.x - _lastTouchPos.x) * 180.0f / _sensitivity;
            m_rotV -= (touch.position.y - _lastTouchPos.y) * 180.0f / _sensitivity;
            _lastTouchPos = touch.position;
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            _fingerId = -1;
        }
    }
    m_rotV = ClampAngle(m_rotV, minV, maxV);

    // 5. Leaning out of the cab, progressively from -60 to -160 degrees of yaw.
    TweenTransform* tween = _tt.get();
    const bool canLean = tween && tween->to && tween->from;
    if (canLean && m_rotH < -60.0f) {
        if (!_outside) {
            _outside = true;
            // Starts the lean from the pose the camera has now, so that it does not jump; this
            // overwrites the from point's place.
            tween->from->SetPositionAndRotation(cam.position(), cam.rotation());
            _sample = 0.0f;
        }
        m_rotH = ClampAngle(m_rotH, -160.0f, maxH);
        // Yaw -60 asks for 0, -110 for 0.5 and -160 for 1; at 2 a second the full lean takes at
        // least half a second.
        _sample = Mathf::MoveTowards(_sample, 1.0f - (160.0f - std::abs(m_rotH)) / 100.0f, 2.0f * dt);
        tween->Sample(_sample, false);
        return;
    }
    // 6. Coming back in.
    if (_outside) {
        // Turning below -60 again meanwhile resumes the lean from this _sample, since _outside is
        // still set.
        _sample = Mathf::MoveTowards(_sample, 0.0f, 4.0f * dt);
        if (canLean) tween->Sample(_sample, false);
        if (_sample <= 0.0f) {
            _outside = false;
            if (Transform* point = _target.get()) cam.SetLocalPosition(point->localPosition());
            if (canLean) cam.SetRotation(tween->from->rotation());
            const Vector3 e = cam.localEulerAngles();
            m_rotH = Signed(e.y);
            m_rotV = Signed(e.x);
        }
        return;
    }
    // 7. Back to the rest view after 2 s without a look.
    if (AutoRotateBack && Time::time - _LookTime >= 2.0f) {
        // The angles follow the camera here, so the next look starts from the view then shown.
        EaseTowards(_restRotationX, _restRotationY, dt);
        return;
    }
    // 8. Towards the wanted view.
    m_rotH = ClampAngle(m_rotH, minH, maxH);
    m_rotV = ClampAngle(m_rotV, minV, maxV);
    // EaseTowards overwrites both angles with where the camera got to this frame. Here they must
    // stay the wanted view, or the rest of a swipe would be lost.
    const float h = m_rotH, v = m_rotV;
    EaseTowards(v, h, dt);
    m_rotH = h;
    m_rotV = v;
}
