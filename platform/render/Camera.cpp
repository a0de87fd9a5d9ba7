/*
 * Converts points between world, viewport and screen pixels, builds the view and projection
 * matrices behind that, and tests boxes against the view volume. The conversions chain through
 * viewport space, where 0..1 spans pixelRect(), and carry z along as depth in front of the camera.
 * Constructors and destructors maintain a shared list of raw, non-owning pointers in creation
 * order, which the static lookups scan on each call. Drawing itself is handed to RenderSystem.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace {
std::vector<Camera*>& Registry() {
    // Never freed: components may outlive static destruction at exit.
    static auto* cameras = new std::vector<Camera*>();
    return *cameras;
}

// Turns a row (a, b, c, d), meaning ax + by + cz + d >= 0 inside, into a plane. Dividing d by the
// normal's length too makes distances come out in world units, which Overlaps needs to compare
// them with box extents. A zero normal leaves the default Plane.
Plane MakePlane(Vector4 row) {
    const Vector3 n(row.x, row.y, row.z);
    const float len = n.magnitude();
    Plane p;
    if (len > 0) {
        p.normal = n / len;
        p.distance = row.w / len;
    }
    return p;
}
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
    RenderSystem::EnsureRegistered();
}

Camera::~Camera() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // Otherwise current() would hand out a dangling pointer if the camera is destroyed while it is
    // being rendered.
    if (_current == this) _current = nullptr;
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : std::max(1, Screen::width); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : std::max(1, Screen::height); }

RectInt Camera::pixelRect() const {
    const int w = targetWidth(), h = targetHeight();
    // Rounds the edges, not the size, so cameras sharing an edge leave no gap or overlap: at width
    // 101, halves split at 0.5 become 0..51 and 51..101.
    auto at = [](float f, int size) { return std::clamp(static_cast<int>(std::lround(f * size)), 0, size); };
    const int x0 = at(rect.x, w), x1 = at(rect.x + rect.width, w);
    const int y0 = at(rect.y, h), y1 = at(rect.y + rect.height, h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float Camera::aspect() const {
    const RectInt r = pixelRect();
    // An empty pixel rect gives 1, so the projection never divides by a zero height.
    return r.height > 0 && r.width > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of cameraToWorldMatrix(): the position is subtracted first, then the rotation
    // undone.
    return Matrix4x4::Rotate(Quaternion::Inverse(t.rotation())) * Matrix4x4::Translate(-t.position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one);
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                                nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Matrix4x4 view = worldToCameraMatrix();
    const Vector3 v = view.MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(v.x, v.y, v.z, 1.0f);
    const float w = clip.w != 0 ? clip.w : 1e-20f;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. z is the view-space depth, not the clip depth, so
    // ViewportToWorldPoint can reverse the result; it is negative behind the camera.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const RectInt r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const RectInt r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f, r.height > 0 ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f, z = viewport.z;
    const float a = aspect();
    Vector3 v;
    if (orthographic) {
        v = {nx * orthographicSize * a, ny * orthographicSize, z};
    } else {
        // Half the view's height at depth 1. With a 60 degree view it is about 0.577, so the top
        // edge at depth 10 lies 5.77 above the axis. At depth 0 every perspective point falls on
        // the camera itself.
        const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        v = {nx * t * a * z, ny * t * z, z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(v);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // The incoming z is ignored, which is why the Vector2 overload of ScreenPointToRay can pass 0.
    // In perspective the near distance must not be 0, or the ray below has no direction.
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform().forward());
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

std::array<Plane, 6> Camera::FrustumPlanes() const {
    // A point is inside when its clip x, y and z each lie in -w..w. Each bound is row 3 plus or
    // minus another row, so the planes come out directly in world space.
    const Matrix4x4 m = projectionMatrix() * worldToCameraMatrix();
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    return {MakePlane(r3 + r0), MakePlane(r3 - r0), MakePlane(r3 + r1),
            MakePlane(r3 - r1), MakePlane(r3 + r2), MakePlane(r3 - r2)};
}

bool Camera::Overlaps(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        const Vector3 n = p.normal;
        // The box's half-size measured along the normal. With normal (1, 0, 0) and extents of 1, a
        // centre at distance -0.5 reaches 0.5 inside and passes, while one at -1.5 is rejected. A
        // box outside near a corner of the volume may still pass, since planes are tested one at a
        // time.
        const float reach = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
        if (p.GetDistanceToPoint(b.center) + reach < 0) return false;
    }
    return true;
}

void Camera::Render() { RenderSystem::RenderCamera(*this); }

Camera* Camera::main() {
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Camera* Camera::current() { return _current; }
