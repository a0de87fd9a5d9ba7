#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "vehicle/LookArea.h"

class Transform;

// The chase camera: stays Distance behind and Height above the target, turning smoothly towards
// its direction of travel, keeps clear of walls with a ray towards its wanted place, and lets the
// player swing it around the target with a finger (orbit), coming back behind it 1.5 s after
// the finger lifts. Runs after every frame, on the main camera.
class CameraSmoothFollow : public Behaviour {
public:
    Ref<Transform> Target;
    float Distance = 10.0f;
    float Height = 5.0f;
    float TargetHeightRatio = 0.5f;
    float HeightDamping = 2.0f;  // also the distance's rate: 3 x this units a second
    float RotationDamping = 3.0f;
    bool FollowVelocity = true;
    float VelocityDamping = 5.0f;
    bool Orbit = true;
    bool AutoRotateBack = true;
    int CollisionLayers = -1;
    float FOV = 45.0f;

    // Snaps the camera to its wanted place at once.
    void Reset();
    // An orbited view stays orbited while set (reverse gear); setting it forgets past orbits.
    void LockWhenOrbited(bool lock) {
        _lockWhenOrbited = lock;
        _orbited = false;
    }

    bool orbitActive() const { return _orbitActive; }
    float wantedDistance() const { return _wantedDistance; }
    float wantedHeight() const { return _wantedHeight; }
    float currentDistance() const { return _dist; }
    float orbitYaw() const { return _mouseX; }

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Step(float dt);
    void ScanTouches();

    Vector3 _lastPos, _currentVelocity;
    float _wantedRotationAngle = 0.0f;
    float _mouseX = 0.0f;
    // Long before the game began, so that no orbit is held at the start.
    float _orbitTime = -1e9f;
    bool _orbitActive = false;
    int _orbitFingerId = -1;
    bool _lockWhenOrbited = false;
    bool _orbited = false;
    float _dist = 10.0f, _wantedDistance = 10.0f, _wantedHeight = 5.0f;
    float _sensitivity = LookArea::kDefaultHalfTurnPixels;
    Vector2 _lastTouchPos;
};
