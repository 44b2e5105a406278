#pragma once
// A 2D affine map (rotation, scale, translation): how UI elements place their local rect inside the
// canvas. Kept separate from Mat4 because UI layout runs per element per frame and needs only six floats.

#include <cmath>

#include "engine/core/math.h"

namespace hn {

/// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    /// Translation, then a rotation by `degrees` counter-clockwise, then a scale (applied right to left).
    static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    /// Inverse map; a degenerate (zero-scale) map inverts to one that sends everything to the far away.
    Affine2 inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
        float inv = 1.0f / det;
        Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    /// No rotation, shear or scale: a pure translation.
    bool isTranslation() const { return a == 1 && b == 0 && c == 0 && d == 1; }
};

}  // namespace hn
