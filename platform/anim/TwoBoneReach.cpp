/*
 * Solves the chain with the law of cosines: it finds where the middle joint must lie, turns the
 * upper bone towards that point, then turns the middle bone towards the reach point.
 */
#include "platform/anim/TwoBoneReach.h"

#include <algorithm>
#include <cmath>

void TwoBoneReach(Transform& upper, Transform& middle, Transform& end, const Vector3& target) {
    const Vector3 a = upper.position();
    const Vector3 b = middle.position();
    const Vector3 c = end.position();
    const float lab = (b - a).magnitude();
    const float lbc = (c - b).magnitude();
    if (lab < 1e-6f || lbc < 1e-6f) return;
    Vector3 toTarget = target - a;
    float lat = toTarget.magnitude();
    if (lat < 1e-6f) return;
    const Vector3 d = toTarget * (1.0f / lat);
    // Keep a sliver of bend so the chain never locks straight.
    lat = std::clamp(lat, std::abs(lab - lbc) + 1e-4f, lab + lbc - 1e-4f);
    // The side to which the middle joint bends: its present offset from the line a -> target.
    Vector3 side = (b - a) - d * Vector3::Dot(b - a, d);
    // A straight chain has no side, so a perpendicular to d is used; right takes over when d is
    // parallel to up.
    if (side.sqrMagnitude() < 1e-10f) {
        side = Vector3::Cross(d, Vector3::up);
        if (side.sqrMagnitude() < 1e-10f) side = Vector3::Cross(d, Vector3::right);
    }
    side = side.normalized();
    // With bones of 3 and 4 and lat 5, along is 1.8 and out is 2.4.
    const float along = (lab * lab - lbc * lbc + lat * lat) / (2.0f * lat);
    const float out = std::sqrt(std::max(0.0f, lab * lab - along * along));
    const Vector3 elbow = a + d * along + side * out;
    upper.SetRotation(Quaternion::FromToRotation(b - a, elbow - a) * upper.rotation());
    // Read again, because turning the upper bone has moved the joints below it.
    const Vector3 bend = middle.position();
    const Vector3 reach = a + d * lat;
    middle.SetRotation(Quaternion::FromToRotation(end.position() - bend, reach - bend) * middle.rotation());
}
