#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/RectInt.h"
#include "platform/render/RenderTexture.h"

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the scene. It looks along its transform's +Z with +Y up (left-handed); scale is
// ignored. Screen points are pixels of its target (the target texture, else the screen) from
// the lower-left corner, y up; z of a screen point is the depth in world units in front of the
// camera. Enabled cameras with a target texture render into it every frame (after LateUpdate);
// others render on demand with Render(), and into the screen image when the render system
// captures the screen.
class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    int cullingMask = -1;           // layers drawn (bit n: layer n)
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float depth = 0.0f;                 // drawing order: lower first
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised part of the target drawn into
    std::shared_ptr<RenderTexture> targetTexture;

    // The target's pixel size (target texture, else the screen) and this camera's part of it.
    int targetWidth() const;
    int targetHeight() const;
    RectInt pixelRect() const;
    int pixelWidth() const { return pixelRect().width; }
    int pixelHeight() const { return pixelRect().height; }
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen.x, screen.y, 0)); }
    Ray ViewportPointToRay(Vector3 viewport) const;

    // The six planes of the view volume, normals pointing inwards: left, right, bottom, top,
    // near, far.
    std::array<Plane, 6> FrustumPlanes() const;
    // Whether any part of the box may be inside the view volume.
    bool CanSee(const Bounds& bounds) const { return Overlaps(FrustumPlanes(), bounds); }
    // The same against planes computed once for many boxes.
    static bool Overlaps(const std::array<Plane, 6>& planes, const Bounds& bounds);
    bool SeesLayer(int layer) const { return (cullingMask & (1 << (layer & 31))) != 0; }

    // Renders now into the target texture, or into the screen image without one.
    void Render();

    // The first enabled camera on an active object tagged "MainCamera" (creation order).
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();
    // The camera being rendered (during Render and the overlay passes), else none.
    static Camera* current();

private:
    friend class RenderSystem;
    static inline Camera* _current = nullptr;
};
