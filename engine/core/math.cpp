/*
 * Builds rotations and 4x4 transforms and takes them apart again. trs() is the base: eulerAngles()
 * reads its angles out of the matrix it makes, and view() inverts one and flips its Z row. Points
 * and vectors go through the Vec4 product. The rotation code expects unit quaternions, and no
 * state is kept between calls.
 */
#include "engine/core/math.h"

namespace hn {

Vec3 Quat::eulerAngles() const {
    // Inverse of Y * X * Z composition.
    Mat4 m = Mat4::trs({}, *this, Vec3::one());
    // Rotation matrix elements R[row][col] = m[col][row].
    float r12 = m.m[2][1];  // row 1, col 2
    // Rounding can push the element just past 1, where asin would return NaN.
    float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Near a pitch of 90 or -90 degrees yaw and roll turn about the same axis, so only their
    // combination can be recovered. The else branch gives it all to yaw: euler({90, 30, 10}) reads
    // back as about (90, 20, 0).
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(m.m[2][0], m.m[2][2]);
        ez = std::atan2(m.m[0][1], m.m[1][1]);
    } else {
        ey = std::atan2(-m.m[0][2], m.m[0][0]);
        ez = 0;
    }
    auto wrap = [](float d) {
        d = std::fmod(d, 360.0f);
        // fmod keeps the sign, so -90 becomes 270. A tiny negative angle can round up to 360 here,
        // which the next line turns into 0.
        if (d < 0) d += 360.0f;
        if (d >= 360.0f - 1e-4f) d = 0;
        return d;
    };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    // A zero forward has no direction and gives the identity.
    if (f.lengthSq() < 1e-12f) return {};
    Vec3 r = cross(up, f);
    // When up is parallel to forward the cross product vanishes, so X, then Z, replaces up. With
    // both at +Y, r becomes +Z and u becomes +X.
    if (r.lengthSq() < 1e-10f) r = cross(Vec3{1, 0, 0}, f);
    if (r.lengthSq() < 1e-10f) r = cross(Vec3{0, 0, 1}, f);
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Matrix with columns r, u, f to quaternion.
    float m00 = r.x, m11 = u.y, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times the component it takes from the diagonal, picking one well
    // away from zero. Forward (0, 0, -1) gives the diagonal -1, 1, -1, so the m11 branch runs with
    // s = 4 and yields (0, 1, 0, 0), a half turn about Y.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    float d = dot(a, b);
    // q and -q are the same rotation; negating b takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(th) too small to divide by, so blend linearly and
    // renormalise.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    Vec3 f = from.normalized(), t = to.normalized();
    float d = dot(f, t);
    if (d > 0.999999f) return {};
    // Opposite vectors have no usable cross product, so a perpendicular axis is made for the half
    // turn; X fails when f lies along X, hence Y.
    if (d < -0.999999f) {
        Vec3 axis = cross({1, 0, 0}, f);
        if (axis.lengthSq() < 1e-6f) axis = cross({0, 1, 0}, f);
        return angleAxis(180, axis);
    }
    Vec3 c = cross(f, t);
    // (sin, 1 + cos) of an angle is parallel to (sin, cos) of its half, so normalising is enough.
    // +X to +Y gives (0, 0, 1, 1), which becomes 90 degrees about Z.
    return Quat{c.x, c.y, c.z, 1 + d}.normalized();
}

// Each of the first three columns is a rotated axis times its own scale, so a point is scaled,
// then rotated, then moved.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[0][1] = (2 * (xy + wz)) * s.x;
    r.m[0][2] = (2 * (xz - wy)) * s.x;
    r.m[0][3] = 0;
    r.m[1][0] = (2 * (xy - wz)) * s.y;
    r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    r.m[1][2] = (2 * (yz + wx)) * s.y;
    r.m[1][3] = 0;
    r.m[2][0] = (2 * (xz + wy)) * s.z;
    r.m[2][1] = (2 * (yz - wx)) * s.z;
    r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    r.m[2][3] = 0;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    r.m[3][3] = 1;
    return r;
}

// After the divide by w, which is -z, view z = -n lands on -1 and z = -f on +1. With n = 1 and f =
// 3, z = -3 gives 3 / 3 = 1.
Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    r.m[2][2] = -(f + n) / (f - n);
    r.m[2][3] = -1;
    r.m[3][2] = -2 * f * n / (f - n);
    // A new Mat4 is the identity, so its last 1 has to be cleared.
    r.m[3][3] = 0;
    return r;
}

Mat4 Mat4::orthographic(float hh, float aspect, float n, float f) {
    Mat4 r;
    r.m[0][0] = 1.0f / (hh * aspect);
    r.m[1][1] = 1.0f / hh;
    r.m[2][2] = -2.0f / (f - n);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::view(Vec3 eye, Quat rot) {
    // The camera looks along its +Z with +X to the right of the screen and +Y up (as scene data is written);
    // GL looks down -Z, so only Z flips. The view therefore mirrors, and renderers flip the winding for it.
    Mat4 world = trs(eye, rot, Vec3::one());
    Mat4 v = world.inverse();
    // Negates row 2, so a point 5 units ahead of the eye gets view z = -5.
    for (int c = 0; c < 4; ++c) v.m[c][2] = -v.m[c][2];
    return v;
}

// The product applies o first, then this matrix.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][rr] * o.m[c][k];
            r.m[c][rr] = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    Vec4 r = *this * Vec4(p, 1);
    // Affine matrices give w = 1 and skip the divide; with w = 0 the undivided xyz is returned.
    return r.w != 0 && r.w != 1 ? r.xyz() / r.w : r.xyz();
}

Vec3 Mat4::transformVector(Vec3 v) const { return (*this * Vec4(v, 0)).xyz(); }

// Cofactor expansion: inv holds the adjugate, which is scaled by 1 / determinant at the end.
Mat4 Mat4::inverse() const {
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A determinant this small counts as singular and gives the identity, for example a uniform
    // scale of 1e-7 (about 1e-21).
    if (std::fabs(det) < 1e-20f) return r;
    float id = 1.0f / det;
    float* o = &r.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] * id;
    return r;
}

Bounds Bounds::transformed(const Mat4& mat) const {
    Vec3 c = mat.transformPoint(center);
    Vec3 e;
    for (int i = 0; i < 3; ++i) {
        float s = 0;
        // Absolute values add up how far each box axis reaches along axis i. A cube with extents
        // of 1 turned 45 degrees about Y gets x and z extents of about 1.414.
        for (int j = 0; j < 3; ++j) s += std::fabs(mat.m[j][i]) * extents[j];
        e[i] = s;
    }
    return {c, e};
}

}  // namespace hn
