// Ray casts and overlap queries of PhysicsWorld.

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/bullet_world.h"

namespace hn {

namespace {

// Bullet's ray tests lose precision with absurd lengths; nothing in a level is this far away.
constexpr float kMaxRayLength = 1e5f;

// Closed-form entering hits of the segment o + t d (t in [0, 1]) in a shape's local frame. Bullet's generic
// convex cast is slower and only approximately right on these shapes.

bool segmentSphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t) {
    // Substituting the segment into the sphere equation gives a t² + 2 b t + cc = 0, and the
    // smaller root is the entry. With r = 1, o at x = -5 and d = (10, 0, 0), a = 100, b = -50, cc
    // = 24 and disc = 100, so t = (50 - 10) / 100 = 0.4, which is x = -1.
    const btVector3 m = o - c;
    const float a = d.dot(d), b = m.dot(d), cc = m.dot(m) - r * r;
    // The start is outside and the segment leads away from the centre, so both roots are negative.
    if (cc > 0 && b > 0) return false;
    const float disc = b * b - a * cc;
    // A negative disc means the line misses the sphere. A zero-length segment has a = 0 and must
    // stop here, before the division.
    if (disc < 0 || a <= 0) return false;
    t = std::max((-b - std::sqrt(disc)) / a, 0.0f);
    return t <= 1;
}

// Slab test: each axis narrows the interval [tmin, tmax] in which the segment lies between that
// pair of faces. The box is hit if the interval survives all three axes, and tmin is then the
// entry.
bool segmentBox(const btVector3& o, const btVector3& d, Vec3 h, float& t, btVector3& n) {
    float tmin = 0, tmax = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, so dividing by d[i] would be meaningless. The segment
        // either lies between the faces all the way or misses the box.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The face entered last is the one really hit, so its axis supplies the normal. The sign
        // opposes the travel: moving towards +x enters through the -x face.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = d[i] > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // starts inside
    t = tmin;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

// Treats the capsule as a cylinder side plus a sphere at each end of the core segment, and keeps
// the earliest hit among the three.
bool segmentCapsule(const btVector3& o, const btVector3& d, int axis, float halfSegment, float r, float& t,
                    btVector3& n) {
    bool hit = false;
    // Any value above 1 works as "nothing yet", since segmentSphere accepts no hit beyond 1.
    t = 2;
    btVector3 o2 = o, d2 = d;
    o2[axis] = 0;
    d2[axis] = 0;
    const float a = d2.dot(d2);
    // A segment running along the axis never crosses the side, and a near-zero a would spoil the
    // division. Only the end spheres can answer then.
    if (a > 1e-12f) {
        const float b = o2.dot(d2), c = o2.dot(o2) - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float tc = (-b - std::sqrt(disc)) / a;
            // The quadratic describes an endless cylinder, so a hit counts only between the two
            // sphere centres. Beyond them the end spheres decide.
            if (tc >= 0 && tc <= 1 && std::fabs(o[axis] + tc * d[axis]) <= halfSegment) {
                t = tc;
                n = (o2 + d2 * tc) / r;
                hit = true;
            }
        }
    }
    for (float end : {-halfSegment, halfSegment}) {
        btVector3 c(0, 0, 0);
        c[axis] = end;
        float ts;
        if (segmentSphere(o, d, c, r, ts) && ts < t) {
            t = ts;
            n = (o + d * ts - c) / r;
            hit = true;
        }
    }
    return hit;
}

/// Filters candidates by mask, trigger flag and "does the ray start inside it", and keeps hits.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const PhysicsWorld::Impl* w, Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                 bool triggers, bool collectAll)
        : world(w), from(toBt(origin)), to(toBt(origin + direction * maxDistance)), mask(layerMask),
          hitTriggers(triggers), all(collectAll) {}

    const PhysicsWorld::Impl* world = nullptr;
    btVector3 from, to;
    uint32_t mask = kAllLayers;
    bool hitTriggers = true;
    bool all = false;

    struct Found {
        const Body* body;
        btScalar fraction;
        btVector3 normal;
    };
    // A null body means no hit. The fraction is measured along from..to, so 1 is the full ray
    // length.
    Found nearest{nullptr, 1, {0, 0, 0}};
    // Used only when all is set: one entry per body, holding its nearest hit.
    std::unordered_map<BodyId, Found> perBody;

    // Does the exact test for primitives during Bullet's broadphase walk, recording the hit itself
    // and returning false so that Bullet does not test the body again. Only bodies that get true
    // reach addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* b = bodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!b || b->shape.type == ShapeType::None) return false;
        if (!((mask >> b->layer) & 1u)) return false;
        if (b->trigger && !hitTriggers) return false;
        if (world->containsPoint(*b, from)) return false;
        if (b->solid == ShapeType::Mesh || b->solid == ShapeType::None) return true;  // Bullet's turn
        // Primitives are answered here; Bullet never sees them.
        const btTransform& tr = b->object->getWorldTransform();
        // Moving the ray into the body's frame keeps lengths, so t is the same fraction of the ray
        // in both frames. Only the normal has to be rotated back.
        const btVector3 o = tr.invXform(from);
        const btVector3 d = tr.getBasis().transpose() * (to - from);
        float t = 0;
        btVector3 n;
        bool hit = false;
        switch (b->solid) {
            case ShapeType::Box:
                hit = segmentBox(o, d, b->solidHalf, t, n);
                break;
            case ShapeType::Sphere:
                hit = segmentSphere(o, d, btVector3(0, 0, 0), b->solidRadius, t);
                n = (o + d * t) / b->solidRadius;
                break;
            case ShapeType::Capsule:
                hit = segmentCapsule(o, d, b->solidAxis, b->solidHalfSegment, b->solidRadius, t, n);
                break;
            default:
                break;
        }
        if (hit) record(b, t, tr.getBasis() * n);
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Triangles are two-sided: report the face the ray sees.
        if (n.dot(to - from) > 0) n = -n;
        // The fraction returned afterwards bounds Bullet's further search. In all mode record
        // leaves it at its starting value, so a near hit does not hide bodies behind it.
        record(bodyOf(r.m_collisionObject), r.m_hitFraction, n);
        return m_closestHitFraction;
    }

    void record(const Body* b, btScalar fraction, btVector3 n) const {
        n.safeNormalize();
        // needsCollision is const in Bullet's interface yet has to store hits, hence the cast.
        auto* self = const_cast<RayCollector*>(this);
        if (all) {
            auto [it, inserted] = self->perBody.try_emplace(b->id, Found{b, fraction, n});
            // A triangle mesh can report several triangles for one ray, so a later but nearer one
            // replaces the entry.
            if (!inserted && fraction < it->second.fraction) it->second = Found{b, fraction, n};
        } else if (fraction < m_closestHitFraction) {
            self->m_closestHitFraction = fraction;
            self->nearest = Found{b, fraction, n};
        }
    }
};

// Length must be the clamped distance the collector was built with, because the fraction is
// relative to it. A fraction of 0.25 on a 40 m ray gives a distance of 10.
RayHit makeHit(const RayCollector::Found& f, Vec3 origin, Vec3 dir, float length) {
    RayHit h;
    h.body = f.body->id;
    h.userData = f.body->userData;
    h.distance = float(f.fraction) * length;
    h.point = origin + dir * h.distance;
    h.normal = fromBt(f.normal);
    return h;
}

// Normalizes the direction and caps the distance in place, so callers must go on with the changed
// values. The cap also turns an infinite distance into a finite end point.
bool prepareRay(Vec3 origin, Vec3& dir, float& maxDistance) {
    float len = dir.length();
    // The negated comparisons also reject NaN, which would pass a plain "len <= 1e-12f" check.
    if (!(len > 1e-12f) || !(maxDistance > 0) || !std::isfinite(origin.x + origin.y + origin.z)) return false;
    dir = dir / len;
    maxDistance = std::min(maxDistance, kMaxRayLength);
    return true;
}

}  // namespace

// Strict test in the body's local frame: a point exactly on the surface counts as outside, so a
// ray starting there can still hit the body.
bool PhysicsWorld::Impl::containsPoint(const Body& b, const btVector3& p) const {
    const btVector3 q = b.object->getWorldTransform().invXform(p);
    switch (b.solid) {
        case ShapeType::Box:
            return std::fabs(q.x()) < b.solidHalf.x && std::fabs(q.y()) < b.solidHalf.y &&
                   std::fabs(q.z()) < b.solidHalf.z;
        case ShapeType::Sphere:
            return q.length2() < b.solidRadius * b.solidRadius;
        case ShapeType::Capsule: {
            btVector3 onAxis(0, 0, 0);
            // The point of the core segment nearest to q. Being inside the capsule means being
            // closer to it than the radius.
            onAxis[b.solidAxis] = std::clamp(float(q[b.solidAxis]), -b.solidHalfSegment, b.solidHalfSegment);
            return (q - onAxis).length2() < b.solidRadius * b.solidRadius;
        }
        case ShapeType::Mesh:  // only a hull has an inside
            if (!b.convexHull || b.hullPlanes.empty()) return false;
            for (const btVector4& pl : b.hullPlanes)
                if (pl.x() * q.x() + pl.y() * q.y() + pl.z() * q.z() + pl.w() >= 0) return false;
            return true;
        case ShapeType::None:
            return false;
    }
    return false;
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers) const {
    if (!prepareRay(origin, direction, maxDistance)) return std::nullopt;
    RayCollector rc(impl_.get(), origin, direction, maxDistance, layerMask, hitTriggers, false);
    impl_->world.rayTest(rc.from, rc.to, rc);
    if (!rc.nearest.body) return std::nullopt;
    return makeHit(rc.nearest, origin, direction, maxDistance);
}

std::vector<RayHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                             uint32_t layerMask, bool hitTriggers) const {
    std::vector<RayHit> out;
    if (!prepareRay(origin, direction, maxDistance)) return out;
    RayCollector rc(impl_.get(), origin, direction, maxDistance, layerMask, hitTriggers, true);
    impl_->world.rayTest(rc.from, rc.to, rc);
    out.reserve(rc.perBody.size());
    for (auto& [id, f] : rc.perBody) out.push_back(makeHit(f, origin, direction, maxDistance));
    // The map has no dependable order, so equal distances fall back to the body id to keep results
    // repeatable.
    std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.body < b.body;
    });
    return out;
}

std::vector<BodyId> PhysicsWorld::overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                bool hitTriggers) const {
    struct Collector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        uint32_t mask = kAllLayers;
        bool hitTriggers = true;
        std::vector<BodyId> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Body* b = bodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            if (!b || b->shape.type == ShapeType::None) return false;
            if (!((mask >> b->layer) & 1u)) return false;
            return hitTriggers || !b->trigger;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // A positive distance is a gap: Bullet also reports points that are near but not
            // touching.
            if (cp.getDistance() > 0) return 0;
            // Bullet may hand the pair over in either order, so the probe has to be told apart
            // from the body found.
            const btCollisionObject* other =
                w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
            if (const Body* b = bodyOf(other)) found.push_back(b->id);
            return 0;
        }
    };
    // A zero or negative radius becomes a tiny sphere, which makes the query behave much like a
    // point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    Collector c;
    c.probe = &probe;
    c.mask = layerMask;
    c.hitTriggers = hitTriggers;
    impl_->world.contactTest(&probe, c);
    std::sort(c.found.begin(), c.found.end());
    // One body can add a contact point several times. unique drops only neighbouring duplicates,
    // so the sort has to come first.
    c.found.erase(std::unique(c.found.begin(), c.found.end()), c.found.end());
    return c.found;
}

}  // namespace hn
