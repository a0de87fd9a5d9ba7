/*
 * Shifts the camera from the rest place stored by Reset by an amount that follows the averaged
 * speed; until Reset finds a drivetrain, LateUpdate does nothing.
 */
#include "vehicle/CameraTopFollow.h"

#include <numeric>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "vehicle/Drivetrain.h"

void CameraTopFollow::Reset() {
    _tracking = drivetrain && drivetrain();
    if (_tracking) _pos = transform().localPosition();
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = FOV;
}

void CameraTopFollow::LateUpdate() {
    const Drivetrain* d = _tracking && drivetrain ? drivetrain() : nullptr;
    if (!d) return;
    // A ring of samples: the newest replaces the oldest, so a sudden change of speed spreads over
    // ten frames.
    _idx = (_idx + 1) % static_cast<int>(_smooth.size());
    _smooth[_idx] = FractionOfScale(d->velo, MaxSpeed);
    const float a = std::accumulate(_smooth.begin(), _smooth.end(), 0.0f) / static_cast<float>(_smooth.size());
    transform().SetLocalPosition(_pos + Vector3(0.0f, a * ZoomAmount, a * MoveAmount));
}
