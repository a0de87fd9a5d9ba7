/*
 * Renders the mirror's camera by hand at intervals: the visibility callbacks open and close a
 * gate, and while it is open Update passes the frame number, view direction and setting to Step,
 * which decides.
 */
#include "vehicle/VehicleMirror.h"

#include "core/LocalPlayer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace {
// Above this angle between the glass's normal and the view direction the glass faces the viewer.
constexpr float kFacingAngle = 110.0f;
}  // namespace

void VehicleMirror::Start() {
    _camera = GetComponentInChildren<Camera>(true);
    if (_camera) _camera->SetEnabled(false);
    _transf = &transform();
}

void VehicleMirror::OnBecameVisible() {
    // Coming back into view repeats the seed wait and drops the old schedule.
    _initialized = false;
    _visible = true;
}

void VehicleMirror::OnBecameInvisible() { _visible = false; }

void VehicleMirror::Update() {
    if (!_visible) return;
    const Camera* view = Camera::main();
    const Vector3 forward = view ? view->transform().forward() : Vector3::forward;
    Step(Time::frameCount, forward, LocalPlayer::Instance().IsMirrors());
}

bool VehicleMirror::Step(int frame, const Vector3& viewForward, bool mirrorsOn) {
    if (!_visible) return false;
    if (!mirrorsOn) {
        sceneObject().SetActive(false);
        return false;
    }
    if (!_initialized) {
        // A seed below 1 would never match: such a mirror starts at once.
        if (CameraStartSeed > 1 && frame % CameraStartSeed != 0) return false;
        _initialized = true;
        // With seed 4 and rate 3, a mirror first stepped at frame 5 starts at 8 and may first
        // render at 11.
        _nextFrame = frame + Rate();
        return false;
    }
    if (frame < _nextFrame) return false;
    bool rendered = false;
    const Vector3 normal = _transf ? _transf->up() : transform().up();
    // 180 degrees is glass seen head-on, 90 edge-on.
    if (_camera && Vector3::Angle(normal, viewForward) > kFacingAngle) {
        _camera->Render();
        ++_renders;
        rendered = true;
    }
    // Also moves on when the glass faced away, so the angle is tested once per interval.
    _nextFrame = frame + Rate();
    return rendered;
}
