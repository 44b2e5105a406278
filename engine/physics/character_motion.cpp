// The character controller: a kinematic upright capsule moved by convex sweeps.
//
// A move runs three passes, the way stairs are climbed: up (the vertical motion if it rises, plus the step
// offset when walking on ground), sideways (the horizontal motion, sliding along what it hits), then down
// (undoing the step lift, plus the vertical motion if it falls; it slides off steep faces and off rims it
// is not walking onto). Sweeps use the capsule grown by the skin width, so the real capsule keeps that gap
// to the world and any downward motion at rest touches ground at once. A lifted move that comes down
// higher than it began, on ground steeper than the slope limit or on a rim taller than the step offset, is
// thrown away and redone without the lift, so neither can be climbed a step offset at a time.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"

namespace hn {

namespace {

constexpr float kSeparation = 0.002f;  // m beyond a sweep's hit, so the next sweep starts clear of it
constexpr float kGroundProbe = 0.01f;  // m the down pass looks past its motion to stay in touch with ground
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

struct SweepHit {
    bool hit = false;
    float fraction = 1;
    Vec3 normal;
    Vec3 point;
    const Body* body = nullptr;
};

bool blocks(const PhysicsWorld::Impl& w, const Body& self, const Body* other) {
    return other && other != &self && !other->trigger && other->shape.type != ShapeType::None &&
           w.layersCollide(self.layer, other->layer);
}

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl* world = nullptr;
    const Body* self = nullptr;
    btVector3 dir;
    SweepHit best;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(*world, *self, bodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        n.safeNormalize();
        // Surfaces we graze or move away from do not stop us (we may start the sweep touching them).
        if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            best = SweepHit{true, float(r.m_hitFraction), fromBt(n), fromBt(r.m_hitPointLocal),
                            bodyOf(r.m_hitCollisionObject)};
        }
        return m_closestHitFraction;
    }
};

SweepHit sweep(const PhysicsWorld::Impl& w, const Body& c, Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    float len = d.length();
    if (len < 1e-7f) return {};
    SweepCallback cb;
    cb.world = &w;
    cb.self = &c;
    cb.dir = toBt(d / len);
    w.world.convexSweepTest(c.sweepShape.get(), btTransform(btQuaternion::getIdentity(), toBt(from)),
                            btTransform(btQuaternion::getIdentity(), toBt(to)), cb, 0);
    return cb.best;
}

// The face under a contact. A capsule touching a ledge's edge gets a slanted normal from the sweep even
// though the ledge is flat; a short ray just past the edge reads the face itself.
Vec3 surfaceNormal(const SweepHit& h, Vec3 capsuleCenter) {
    Vec3 out = h.point - capsuleCenter;
    out.y = 0;
    float l = out.length();
    if (l < 1e-3f || !h.body) return h.normal;
    out = out / l * 0.02f;
    Vec3 from = h.point + out + Vec3{0, 0.25f, 0};
    Vec3 to = h.point + out - Vec3{0, 0.25f, 0};
    btCollisionWorld::ClosestRayResultCallback rc(toBt(from), toBt(to));
    rc.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    const btCollisionObject* o = h.body->object.get();
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), toBt(from)),
                                    btTransform(btQuaternion::getIdentity(), toBt(to)),
                                    const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                    o->getWorldTransform(), rc);
    if (!rc.hasHit()) return h.normal;
    Vec3 n = fromBt(rc.m_hitNormalWorld).normalized();
    return n.y < 0 ? -n : n;
}

struct PassResult {
    Vec3 center;
    uint32_t flags = CollisionFlags::None;
    bool steepStep = false;
};

class Mover {
public:
    Mover(PhysicsWorld::Impl& w, Body& c)
        : w_(w),
          c_(c),
          cosSlope_(std::cos(c.slopeLimit * kDeg2Rad)),
          halfHeight_(c.solidHalfSegment + c.solidRadius) {}

    /// Pushes the capsule out of anything it overlaps (something moved into it, or it was placed there).
    Vec3 recover(Vec3 center) {
        struct Penetration : btCollisionWorld::ContactResultCallback {
            const PhysicsWorld::Impl* world = nullptr;
            const Body* self = nullptr;
            float deepest = 0;
            Vec3 push;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return blocks(*world, *self, bodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                float d = cp.getDistance();
                if (d < deepest) {
                    deepest = d;
                    // The normal points from the second object to the first.
                    Vec3 n = fromBt(cp.m_normalWorldOnB);
                    push = w0->getCollisionObject() == self->object.get() ? n : -n;
                }
                return 0;
            }
        };
        for (int i = 0; i < kRecoverIterations; ++i) {
            place(center);
            Penetration pen;
            pen.world = &w_;
            pen.self = &c_;
            w_.world.contactTest(c_.object.get(), pen);
            if (pen.deepest > -1e-3f) break;
            center += pen.push * (-pen.deepest + c_.skinWidth);
        }
        return center;
    }

    PassResult run(Vec3 start, Vec3 side, float vertical, float lift) {
        PassResult r;
        Vec3 pos = start;
        const float feetY = start.y - halfHeight_;

        // Up: rising motion first, then the step lift.
        float lifted = 0;
        const float rise = std::max(vertical, 0.0f);
        if (rise + lift > 1e-7f) {
            const float want = rise + lift;
            SweepHit h = sweep(w_, c_, pos, pos + Vec3{0, want, 0});
            const float travel = h.hit ? std::max(0.0f, h.fraction * want - kSeparation) : want;
            pos.y += travel;
            if (h.hit && vertical > 0) r.flags |= CollisionFlags::Above;
            lifted = std::clamp(travel - rise, 0.0f, lift);
        }

        // Sideways, sliding along what stops us.
        Vec3 remaining = side;
        for (int i = 0; i < kSlideIterations && remaining.lengthSq() > 1e-12f; ++i) {
            const float len = remaining.length();
            SweepHit h = sweep(w_, c_, pos, pos + remaining);
            if (!h.hit) {
                pos += remaining;
                break;
            }
            // Backing off along the motion (never past where the sweep began) cannot creep us anywhere.
            pos += remaining / len * std::max(0.0f, h.fraction * len - kSeparation);
            Vec3 rest = remaining * (1 - h.fraction);
            const Vec3 n = h.normal;
            const bool walkable =
                n.y >= cosSlope_ - 1e-4f && h.point.y - feetY <= c_.stepOffset + c_.skinWidth;
            if (walkable) {
                r.flags |= CollisionFlags::Below;
                rest -= n * dot(rest, n);  // up the ramp
            } else {
                r.flags |= n.y < -0.3f ? CollisionFlags::Above : CollisionFlags::Sides;
                // Too steep or too tall: treat it as an upright wall so we never slide up it.
                Vec3 nh{n.x, 0, n.z};
                if (nh.lengthSq() < 1e-8f) {
                    rest -= n * dot(rest, n);
                } else {
                    nh = nh.normalized();
                    rest -= nh * dot(rest, nh);
                }
            }
            if (dot(rest, side) <= 0 || rest.length() < 1e-6f * len) break;
            remaining = rest;
        }

        // Down: undo the lift, then any falling motion; look a little further to keep in touch with the
        // ground. What cannot hold us (a steep face, the rim of a ledge we are walking off) we slide along.
        const float want = lifted + std::max(-vertical, 0.0f);
        if (want > 1e-7f) {
            Vec3 down{0, -(want + kGroundProbe), 0};
            for (int i = 0; i < kSlideIterations; ++i) {
                const float len = down.length();
                if (len < 1e-7f) break;
                SweepHit h = sweep(w_, c_, pos, pos + down);
                if (!h.hit) {
                    pos += i == 0 ? Vec3{0, -want, 0} : down;  // the probe is only for finding ground
                    break;
                }
                pos += down / len * std::max(0.0f, h.fraction * len - kSeparation);
                r.flags |= CollisionFlags::Below;
                const Vec3 ground = surfaceNormal(h, pos);
                const bool groundWalkable = ground.y >= cosSlope_ - 1e-4f;
                // A rim holds us when we sit on it squarely, or when we are walking onto it (stepping up);
                // one behind us, or under a capsule standing still, is rolled off.
                Vec3 toRim = h.point - pos;
                toRim.y = 0;
                const bool onto = groundWalkable && dot(toRim, side) > 0;
                const bool holds = h.normal.y >= cosSlope_ - 1e-4f || onto;
                if (holds || i + 1 == kSlideIterations) {
                    // A lifted capsule can come down on the rim of a ledge taller than the step offset and
                    // ride up its rounded bottom; that ledge, like steep ground, is not a step.
                    const bool tooTall = h.point.y - feetY > c_.stepOffset + c_.skinWidth;
                    r.steepStep = lift > 0 && pos.y > start.y + 1e-3f && (tooTall || !groundWalkable);
                    break;
                }
                Vec3 rest = down * (1 - h.fraction);
                down = rest - h.normal * dot(rest, h.normal);
            }
        }
        r.center = pos;
        return r;
    }

    void place(Vec3 center) {
        c_.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
        c_.object->setInterpolationWorldTransform(c_.object->getWorldTransform());
    }

private:
    PhysicsWorld::Impl& w_;
    Body& c_;
    float cosSlope_;
    float halfHeight_;
};

}  // namespace

uint32_t PhysicsWorld::Impl::moveCharacter(Body& c, Vec3 motion, float dt) {
    if (!c.inWorld || c.shape.type != ShapeType::Capsule || !c.sweepShape) {
        c.flags = CollisionFlags::None;
        c.grounded = false;
        c.moveVelocity = {};
        return c.flags;
    }
    if (!std::isfinite(motion.x + motion.y + motion.z)) motion = {};
    Mover mover(*this, c);
    const Vec3 before = fromBt(c.object->getWorldTransform().getOrigin());
    const Vec3 start = mover.recover(before);

    const Vec3 side{motion.x, 0, motion.z};
    const bool canStep = c.grounded && c.stepOffset > 0 && side.lengthSq() > 1e-12f && motion.y <= 0;
    PassResult r = mover.run(start, side, motion.y, canStep ? c.stepOffset : 0.0f);
    if (r.steepStep) r = mover.run(start, side, motion.y, 0.0f);

    mover.place(r.center);
    world.updateSingleAabb(c.object.get());
    const Vec3 moved = r.center - before;
    c.pivot += moved;
    c.flags = r.flags;
    c.grounded = (r.flags & CollisionFlags::Below) != 0;
    c.moveVelocity = dt > 0 ? moved / dt : Vec3{};
    return c.flags;
}

}  // namespace hn
