/*
 * Implements a column-major 4x4 matrix: row and column access, builders for placements and
 * projections, inversion, and the products that apply a matrix to points, directions and other
 * matrices. Builders start from an identity, rotation or all-zero matrix and write just the
 * entries that differ. The determinant and the inverse share one set of 2x2 minors, so the
 * singularity test and the inverted entries come from the same numbers. Expressions that index m
 * directly depend on the layout in which m[12] to m[14] are the translation.
 */
#include "platform/math/Matrix4x4.h"

namespace {

// The 2x2 minors of the top two rows (s) and of the bottom two rows (c), from which both the
// determinant and the inverse follow by Laplace expansion.
struct Minors {
    // Numbered by column pair: 0 is columns (0, 1), 1 is (0, 2), 2 is (0, 3), 3 is (1, 2), 4 is
    // (1, 3), 5 is (2, 3). Determinant() and inverse() both rely on this order.
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;

    explicit Minors(const Matrix4x4& a)
        : s0(a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1)),
          s1(a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2)),
          s2(a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3)),
          s3(a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2)),
          s4(a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3)),
          s5(a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3)),
          c0(a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1)),
          c1(a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2)),
          c2(a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3)),
          c3(a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2)),
          c4(a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3)),
          c5(a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3)) {}

    // Pairs each top minor with the bottom minor of the two remaining columns, signed by the
    // column permutation. For the identity only s0 and c5 are nonzero, giving 1 * 1 = 1.
    float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

Vector4 Matrix4x4::GetColumn(int i) const { return {m[Index(0, i)], m[Index(1, i)], m[Index(2, i)], m[Index(3, i)]}; }

void Matrix4x4::SetColumn(int i, Vector4 c) {
    m[Index(0, i)] = c.x;
    m[Index(1, i)] = c.y;
    m[Index(2, i)] = c.z;
    m[Index(3, i)] = c.w;
}

// Entries of a row sit four apart in m, whereas those of a column are adjacent.
Vector4 Matrix4x4::GetRow(int i) const { return {m[Index(i, 0)], m[Index(i, 1)], m[Index(i, 2)], m[Index(i, 3)]}; }

void Matrix4x4::SetRow(int i, Vector4 r) {
    m[Index(i, 0)] = r.x;
    m[Index(i, 1)] = r.y;
    m[Index(i, 2)] = r.z;
    m[Index(i, 3)] = r.w;
}

Quaternion Matrix4x4::rotation() const {
    // Columns 2 and 1 are the images of +Z and +Y. LookRotation works from their directions, so
    // ordinary positive scale drops out; column 0 is not read.
    return Quaternion::LookRotation(Vector3(GetColumn(2)), Vector3(GetColumn(1)));
}

Vector3 Matrix4x4::lossyScale() const {
    return {Vector3(GetColumn(0)).magnitude(), Vector3(GetColumn(1)).magnitude(), Vector3(GetColumn(2)).magnitude()};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // Dividing by zero would give infinities or NaN, so the undivided vector is returned. Under a
    // Perspective matrix w is the view-space z, so points in the camera's own plane end up here.
    if (r.w == 0.0f) return Vector3(r);
    return Vector3(r) / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    // Agrees with MultiplyPoint only when the bottom row is (0, 0, 0, 1). With a Perspective
    // matrix it yields x, y, z before the divide.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // Scale still applies and the result is not renormalised. Surface normals under non-uniform
    // scale need the inverse transpose instead.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

float Matrix4x4::determinant() const { return Minors(*this).Determinant(); }

Matrix4x4 Matrix4x4::inverse() const {
    const Matrix4x4& a = *this;
    const Minors n(a);
    const float s0 = n.s0, s1 = n.s1, s2 = n.s2, s3 = n.s3, s4 = n.s4, s5 = n.s5;
    const float c0 = n.c0, c1 = n.c1, c2 = n.c2, c3 = n.c3, c4 = n.c4, c5 = n.c5;
    float det = n.Determinant();
    // The comparison is with exact zero because a small determinant can be legitimate: a uniform
    // scale of 0.001 has a determinant of about 1e-9 and still inverts. The finiteness test
    // catches overflow and NaN input.
    if (det == 0.0f || !std::isfinite(det)) return zero;
    float k = 1.0f / det;
    Matrix4x4 r;
    // Adjugate over determinant: r(i, j) is the signed cofactor of a(j, i). Result columns 0 and 1
    // expand over the c minors, columns 2 and 3 over the s minors. For Scale({2, 4, 5}), c5 = 5
    // and det = 8 * 5 = 40, so r(0, 0) = 4 * 5 / 40 = 0.5.
    r(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * k;
    r(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * k;
    r(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * k;
    r(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * k;
    r(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * k;
    r(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * k;
    r(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * k;
    r(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * k;
    r(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * k;
    r(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * k;
    r(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * k;
    r(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * k;
    r(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * k;
    r(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * k;
    r(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * k;
    r(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * k;
    return r;
}

// For a pure rotation the transpose equals the inverse, without the cost or the singularity test
// of inverse().
Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The formulas below hold only for a unit quaternion. q is a copy, so the caller's value is
    // untouched, and a near-zero q becomes the identity.
    q.Normalize();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = identity;
    // The columns become the images of +X, +Y and +Z. For 90 degrees about up, y = w = 0.7071, so
    // yy = wy = 0.5: r(0, 0) = 0 and r(0, 2) = 1, which sends +Z to +X.
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r = identity;
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r = identity;
    r(0, 0) = v.x;
    r(1, 1) = v.y;
    r(2, 2) = v.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Multiplying columns equals Rotate * Scale without a full matrix product. Multiplying
        // rows instead would scale after the rotation.
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of the half angle: 90 degrees gives f = 1, so a point with y = z lies exactly on
    // the top edge.
    float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = zFar - zNear;
    // Starts from zeros, not identity: r(3, 3) has to stay 0 so that clip w is z alone.
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Chosen so that the divide by z gives -1 at zNear and +1 at zFar. With planes 1 and 3 the
    // terms are 2 and -3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3 = 1. The planes must differ.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = -2.0f * zFar * zNear / depth;
    // Left-handed: clip w is +z, the distance in front of the camera.
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity;
    // Each axis is scaled to a width of 2 and then shifted to centre on 0. For left 0 and right
    // 800, x' = 0.0025 * x - 1, so 0 maps to -1 and 800 to 1. Opposite bounds must differ.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // If from equals to, LookRotation returns the identity and the result is a plain translation.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

bool Matrix4x4::Equals(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > eps) return false;
    return true;
}

// The product applies b first, then a: (a * b) * v equals a * (b * v) up to rounding.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
            r(row, col) = s;
        }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Exact comparison: matrices that reached the same transform by different arithmetic usually need
// Equals.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}
