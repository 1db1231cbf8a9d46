/*
 * Builds, combines and inverts affine transforms that act on column vectors, with the translation
 * in column 3, so in a product the right-hand factor acts first. The builders start from a default
 * matrix, which is the identity, and fill in only the cells they need. Inversion takes the bottom
 * row to be 0 0 0 1 and reuses the vector product for its translation.
 */
#include "engine/core/Math.h"

#include <numbers>

namespace engine {

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Vector3 e) {
    constexpr float toRad = std::numbers::pi_v<float> / 180.0f;
    // Turns axis a towards axis b: at 90 degrees axis(0, 1) takes (1, 0, 0) to (0, 1, 0).
    auto axis = [](int a, int b, float degrees) {
        Matrix4x4 r;
        const float c = std::cos(degrees * toRad), s = std::sin(degrees * toRad);
        r.At(a, a) = c;
        r.At(a, b) = -s;
        r.At(b, a) = s;
        r.At(b, b) = c;
        return r;
    };
    // Rotation about x turns y into z, about y turns z into x, about z turns x into y.
    return axis(2, 0, e.y) * axis(1, 2, e.x) * axis(0, 1, e.z);
}

// Equals Translate * Rotate * Scale without the full products, so a point is scaled first:
// unrotated, with s.x = 2 and t.x = 5, x = 3 becomes 11.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Vector3 e, Vector3 s) {
    Matrix4x4 r = (e == Vector3{}) ? Matrix4x4{} : Rotate(e);
    // Columns of the rotation scaled, then the translation.
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= s.x;
        r.At(row, 1) *= s.y;
        r.At(row, 2) *= s.z;
    }
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, col);
            r.At(row, col) = sum;
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out column 3, so translation does not affect directions and offsets.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    // Invert the 3x3 part by cofactors, then the translation.
    const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The limit is absolute: a uniform scale of 0.00001 has determinant 1e-15 and counts as
    // singular. The identity returned drops the translation too.
    if (std::fabs(det) < 1e-12f) return {};
    const float inv = 1.0f / det;
    Matrix4x4 r;
    r.At(0, 0) = (e * i - f * h) * inv;
    r.At(0, 1) = (c * h - b * i) * inv;
    r.At(0, 2) = (b * f - c * e) * inv;
    r.At(1, 0) = (f * g - d * i) * inv;
    r.At(1, 1) = (a * i - c * g) * inv;
    r.At(1, 2) = (c * d - a * f) * inv;
    r.At(2, 0) = (d * h - e * g) * inv;
    r.At(2, 1) = (b * g - a * h) * inv;
    r.At(2, 2) = (a * e - b * d) * inv;
    // From p = Aq + t follows q = inverse(A)p - inverse(A)t, so the 3x3 part must be complete
    // before it multiplies t.
    const Vector3 t = GetPosition();
    const Vector3 it = r.MultiplyVector(t);
    r.At(0, 3) = -it.x;
    r.At(1, 3) = -it.y;
    r.At(2, 3) = -it.z;
    return r;
}

}  // namespace engine
