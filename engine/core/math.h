/*
 * Plain values with no shared state. Defaults are neutral: vectors are zero, colours white,
 * rotations and matrices identity. Rotations are built and combined as Quat, then become a Mat4
 * when positions have to be transformed, and Bounds can be carried through such a matrix. The
 * interpolation helpers do not clamp t, while the step-limited ones stop exactly on their target.
 */
#pragma once
// Small value types for 3D maths: vectors, quaternions, 4x4 matrices, colours.
// Conventions: Y up, forward +Z, right +X (as the scene data is written: a camera sees +X on the right of
// the screen), so positive yaw turns forward towards right; rotations in degrees at the API edges (euler)
// and radians inside. Matrices are column-major (m[col][row]) to match GL.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hn {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

/// a + b clamped to the int range (stored values may be anything a file held).
constexpr int addSaturating(int a, int b) {
    // Added in 64 bits, since int overflow is undefined. INT32_MAX + 1 fits there and then clamps
    // back to INT32_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Exact comparison: values that differ only by rounding are unequal.
    constexpr bool operator==(const Vec3&) const = default;
    // Any index other than 0 or 1 selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float lengthSq() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        // A vector too short to have a direction becomes zero, not NaN; Quat::lookRotation()
        // relies on this to detect a missing forward.
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order sets the sign: X cross Y is Z, Y cross X is -Z. Parallel inputs give zero.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 vmin(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
inline Vec3 vmax(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
/// Moves `from` towards `to` by at most `maxStep`.
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float l = d.length();
    // Returning the target itself avoids overshoot and rounding drift: from 0 to 10 with a step of
    // 3 gives 3, from 9 gives 10. The second test keeps the division below away from a zero
    // length.
    if (l <= maxStep || l < 1e-9f) return to;
    return from + d / l * maxStep;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Use w = 1 for points and w = 0 for directions, which translation must not move.
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec3 xyz() const { return {x, y, z}; }
    constexpr bool operator==(const Vec4&) const = default;
};

/// RGBA colour, components 0..1.
struct Color {
    // Opaque white is neutral under operator*, so an unset tint changes nothing.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};
inline Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rotation as a unit quaternion; rotating a vector and inverse() are only right at unit length. q
// and -q turn things the same way but compare unequal with ==, so compare rotations with angle().
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.normalized();
        // A quaternion stores the half angle: 90 degrees about Y gives about (0, 0.707, 0, 0.707).
        // The axis need not be unit length.
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    /// Euler angles in degrees, applied Z, then X, then Y (yaw outermost), as scene data writes them.
    static Quat euler(Vec3 deg) {
        return angleAxis(deg.y, {0, 1, 0}) * angleAxis(deg.x, {1, 0, 0}) * angleAxis(deg.z, {0, 0, 1});
    }
    // a * b rotates by b first, then by a, so swapping the operands changes the result.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        // Equals q * v * inverse(q) with fewer multiplications. For 90 degrees about Y and v = (0,
        // 0, 1), t is (1.414, 0, 0), t * w is (1, 0, 0) and cross(u, t) is (0, 0, -1), so forward
        // becomes right, (1, 0, 0).
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // A near-zero quaternion falls back to the identity.
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    /// Euler angles in degrees (inverse of euler()), each in [0, 360).
    Vec3 eulerAngles() const;
    // Turns +Z onto forward and brings +Y as close to up as that allows; neither argument has to
    // be normalised.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat slerp(Quat a, Quat b, float t);
    static Quat fromToRotation(Vec3 from, Vec3 to);
};
inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
/// Angle in degrees between two rotations.
inline float angle(Quat a, Quat b) {
    // The absolute value treats q and -q as one rotation, and the cap keeps acos defined when
    // rounding exceeds 1. The dot is the cosine of half the angle, hence the factor 2 below.
    float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}
inline Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float a = angle(from, to);
    // Close enough lands exactly on the target, and the tiny-angle test avoids dividing by zero.
    // Rotations 90 degrees apart with a limit of 30 slerp by one third.
    if (a <= maxDegrees || a < 1e-6f) return to;
    return Quat::slerp(from, to, maxDegrees / a);
}

/// Column-major 4x4 matrix: m[c][r].
struct Mat4 {
    // Starting as the identity lets builders such as orthographic() write only the elements that
    // differ.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Mat4 identity() { return {}; }
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Mat4 orthographic(float halfHeight, float aspect, float nearZ, float farZ);
    /// View matrix of a camera at `eye` looking along its +Z, +X on the screen's right. It mirrors
    /// (determinant -1), so renderers turn the winding around for it.
    static Mat4 view(Vec3 eye, Quat rot);
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    Mat4 inverse() const;
    Vec3 translation() const { return {m[3][0], m[3][1], m[3][2]}; }
};

// A default box is a point at the origin, so growing it with encapsulate() keeps the origin
// inside. Start from fromMinMax(p, p) to enclose only given points.
struct Bounds {
    Vec3 center, extents;  // extents: half size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    // Needs lo <= hi on each axis; swapped corners give negative extents, and such a box contains
    // no point.
    static Bounds fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    void encapsulate(Vec3 p) { *this = fromMinMax(vmin(min(), p), vmax(max(), p)); }
    bool contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool intersects(const Bounds& o) const {
        // Boxes overlap when, on all three axes, the centres are no further apart than the summed
        // half sizes. Half sizes 1 and 2 with centres 3 apart just touch, which counts.
        return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
               std::fabs(center.y - o.center.y) <= extents.y + o.extents.y &&
               std::fabs(center.z - o.center.z) <= extents.z + o.extents.z;
    }
    /// The axis-aligned box around this box after transforming it by `m`.
    Bounds transformed(const Mat4& m) const;
};

// t counts lengths of direction, so it is a distance only when direction is a unit vector.
struct Ray {
    Vec3 origin, direction;
    Vec3 at(float t) const { return origin + direction * t; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    // All four edges are inside, so a point on the shared edge of two adjoining rectangles is in
    // both.
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }
// Scalar form of moveTowards(): from 5 to 2 with a step of 1 gives 4.
inline float moveTowardsF(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

}  // namespace hn
