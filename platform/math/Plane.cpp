/*
 * Builds planes from a point and normal or from three points, and intersects them with rays by
 * solving Dot(normal, origin + t * direction) + distance = 0 for t.
 */
#include "platform/math/Plane.h"

// distance is computed from the normalised normal, so normal must stay declared before distance in
// the struct.
Plane::Plane(Vector3 inNormal, Vector3 inPoint)
    : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    // Dividing by a value this close to zero would give a huge or undefined distance.
    if (std::fabs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}
