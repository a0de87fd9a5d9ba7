/*
 * Builds rotations from axis and angle, Euler angles, directions or a basis, and composes,
 * applies, compares and blends them. Angles are degrees at the public methods and half angles in
 * radians inside. Zero-length input falls back to the identity in the factories and in
 * normalising, which keeps NaN from spreading through later products. Because q and -q are the
 * same rotation, the blending and comparing code has to deal with the sign explicitly.
 */
#include "platform/math/Quaternion.h"

#include <cassert>

namespace {

Vector3 Im(Quaternion q) { return {q.x, q.y, q.z}; }

// Maps an angle into [0, 360). fmod keeps the sign of its input, hence the correction: -450 gives
// -90, then 270.
float WrapDegrees(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // -tiny + 360 rounds to 360.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

// Rotation from an orthonormal basis given as the images of right, up and forward (the
// columns of the rotation matrix). Shepperd's method: pick the largest pivot for accuracy.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // For a rotation matrix trace = 4w^2 - 1, so this branch means |w| > 0.5 and s = 4w is well
    // away from zero. For 90 degrees about up the trace is 1, s = 2.828, w = 0.7071 and y = 2 /
    // 2.828 = 0.7071.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is four times x, the largest vector component; the next two branches do the same
        // with y and z. Dividing by a small component would magnify rounding errors.
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

float& Quaternion::operator[](int i) {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}

float Quaternion::operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}

// Not commutative. Unit inputs give a unit result up to rounding, which is not corrected here, so
// long chains of products need a Normalize now and then.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part.
    Vector3 u = Im(q);
    // Holding 2(u x v) in t lets both terms share one cross product. For 90 degrees about up and v
    // = (0, 0, 1), t = (1.414, 0, 0), w * t = (1, 0, 0) and u x t = (0, 0, -1), which sum to (1,
    // 0, 0).
    Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

// The dot product of unit quaternions is the cosine of half the angle between them, so rotations
// within roughly 0.16 degrees compare equal.
bool operator==(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 0.999999f; }

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero) return identity;
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    Vector3 v = Im(q);
    float len = v.magnitude();
    // The vector part vanishes near both 0 and 360 degrees; dividing by its length would then give
    // a meaningless axis.
    if (len < 1e-7f) {
        angle = 0.0f;
        axis = Vector3::right;
        return;
    }
    // len is never negative, so the half angle lies in [0, 180] degrees. A negative w gives more
    // than half a turn: w = -0.7071 yields 270.
    angle = 2.0f * std::atan2(len, q.w) * Mathf::Rad2Deg;
    axis = v / len;
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}

Vector3 Quaternion::eulerAngles() const {
    // With R = Ry * Rx * Rz, the matrix has m12 = -sin(x), m10 = cos(x) sin(z),
    // m11 = cos(x) cos(z): read pitch and roll there, then take the yaw from what is left so
    // that rounding near the +-90 pitch poles is absorbed by the yaw rather than lost.
    Quaternion q = normalized();
    float m10 = 2.0f * (q.x * q.y + q.z * q.w);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.x * q.w);
    float cosX = std::sqrt(m10 * m10 + m11 * m11);
    // cosX is never negative, which confines the pitch to [-90, 90] before wrapping; -30 is
    // reported as 330.
    float pitch = std::atan2(-m12, cosX);
    // At the poles m10 and m11 are both rounding noise, and atan2 would return an arbitrary roll.
    float roll = cosX > 1e-6f ? std::atan2(m10, m11) : 0.0f;
    float pitchDeg = pitch * Mathf::Rad2Deg;
    float rollDeg = roll * Mathf::Rad2Deg;
    // q is yaw * (pitch * roll), so multiplying on the right by the inverse of the last two leaves
    // a turn about up, whose half angle sits in y and w.
    Quaternion yawOnly = q * Inverse(AngleAxis(pitchDeg, Vector3::right) * AngleAxis(rollDeg, Vector3::forward));
    float yawDeg = 2.0f * std::atan2(yawOnly.y, yawOnly.w) * Mathf::Rad2Deg;
    return {WrapDegrees(pitchDeg), WrapDegrees(yawDeg), WrapDegrees(rollDeg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    // This operand order gives +X for up +Y and forward +Z; swapping it would mirror the basis.
    // The length also shrinks to zero for a zero upwards, which takes the same fallback as a
    // parallel one.
    Vector3 r = Vector3::Cross(upwards, f);
    float rLen = r.magnitude();
    if (rLen < 1e-6f) {
        // No usable up: turn the shortest way from +Z.
        return FromToRotation(Vector3::forward, f);
    }
    r /= rLen;
    // f and r are perpendicular unit vectors, so u needs no normalising. It replaces upwards by
    // the nearest direction at right angles to f.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    float d = Vector3::Dot(a, b);
    // Near opposite directions both the cross product and 1 + d approach zero, leaving the general
    // formula nothing to normalise.
    if (d < -0.999999f) {
        // Opposite: half a turn about any perpendicular axis.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        // When a lies along X, its cross product with right vanishes, so up serves instead.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // (sin(angle) * axis, 1 + cos(angle)) is a multiple of the half-angle quaternion, so
    // normalising replaces the trigonometry. At 90 degrees the axis part and w are both 1 and
    // become 0.7071.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n < 1e-20f) return identity;
    // Dividing by the squared length makes this a true inverse for non-unit input as well; for a
    // unit q it is just the conjugate.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The angle of the relative rotation; atan2 stays accurate for small angles.
    Quaternion r = Inverse(Normalize(a)) * Normalize(b);
    // The absolute value folds q and -q together, so a relative turn of 270 degrees is reported as
    // 90.
    return 2.0f * std::atan2(Im(r).magnitude(), std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = Normalize(a);
    b = Normalize(b);
    float d = Dot(a, b);
    // A negative dot means b's representation lies on the long way round; negating it keeps the
    // rotation and shortens the arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below about 1.8 degrees of theta, sin(theta) is too small to divide by accurately, and the
    // linear blend is practically the same.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    // The weights keep the result on the unit sphere at constant angular speed. With theta at 60
    // degrees and t = 0.5, both are 0.5 / 0.866 = 0.577.
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // The zero test matters for a negative maxDegreesDelta, which would otherwise reach the
    // division with angle 0. Turning 90 degrees with a limit of 30 gives t = 1/3.
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float len = std::sqrt(Dot(q, q));
    if (len < 1e-10f) return identity;
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

bool Quaternion::Equals(Quaternion a, Quaternion b, float eps) {
    auto close = [eps](Quaternion p, Quaternion q, float sign) {
        return std::fabs(p.x - sign * q.x) <= eps && std::fabs(p.y - sign * q.y) <= eps &&
               std::fabs(p.z - sign * q.z) <= eps && std::fabs(p.w - sign * q.w) <= eps;
    };
    // eps bounds each component, not the angle, and b is tried with both signs.
    return close(a, b, 1.0f) || close(a, b, -1.0f);
}
