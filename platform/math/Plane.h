#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

// A plane: the points p with Dot(normal, p) + distance == 0. normal is unit length; the side it
// points to is the positive side.
struct Plane {
    Vector3 normal = Vector3::up;
    float distance = 0.0f;

    Plane() = default;
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    Plane(Vector3 inNormal, Vector3 inPoint);
    // Through a, b, c; the normal follows Cross(b - a, c - a).
    Plane(Vector3 a, Vector3 b, Vector3 c);

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    // True on the positive side.
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
    void Flip() {
        normal = -normal;
        distance = -distance;
    }

    // Distance along the ray to the plane in enter. False when the ray is parallel to the plane
    // (enter = 0) or the plane lies behind the origin (enter is then negative).
    bool Raycast(const Ray& ray, float& enter) const;
};
