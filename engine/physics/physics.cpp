/*
 * Answers static queries and settings by finding the current engine's physics module and asking
 * its world. Queries first push moved transforms into that world, then turn the body ids in its
 * answers into colliders. Without a current engine, queries find nothing and setters do nothing.
 */
#include "engine/physics/physics.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace hn {

namespace {

PhysicsModule* module() {
    Engine* e = Engine::current();
    return e ? &e->module<PhysicsModule>() : nullptr;
}

bool hitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Returns false and leaves `out` untouched when the body has no registered collider, so callers
// drop such a hit.
bool toHit(PhysicsModule& m, const RayHit& h, RaycastHit& out) {
    Collider* c = m.colliderOf(h.body);
    if (!c) return false;
    out.collider = c;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    return true;
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// A collider that belongs to a rigid body answers with the body's transform, so a hit on a child
// part leads to the object that carries the body. gameObject() follows the same choice.
Transform* RaycastHit::transform() const {
    if (Rigidbody* r = rigidbody()) return &r->transform();
    return collider ? &collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    Transform* t = transform();
    return t ? &t->gameObject() : nullptr;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsModule* m = module();
    if (!m) return false;
    // Must come before the cast, or an object moved since the last step would be hit at its old
    // place.
    m->syncTransforms();
    // The cast keeps the bits of the mask, so kAllLayers (-1) becomes 32 set bits.
    auto h = m->world().raycast(origin, direction, maxDistance, static_cast<uint32_t>(layerMask),
                                hitsTriggers(triggers));
    // On a miss `hit` keeps whatever the caller had in it.
    return h && toHit(*m, *h, hit);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    PhysicsModule* m = module();
    if (!m) return out;
    m->syncTransforms();
    for (const RayHit& h : m->world().raycastAll(origin, direction, maxDistance,
                                                 static_cast<uint32_t>(layerMask), hitsTriggers(triggers))) {
        RaycastHit r;
        if (toHit(*m, h, r)) out.push_back(r);
    }
    return out;
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return raycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsModule* m = module();
    if (!m) return out;
    m->syncTransforms();
    for (BodyId id :
         m->world().overlapSphere(center, radius, static_cast<uint32_t>(layerMask), hitsTriggers(triggers)))
        if (Collider* c = m->colliderOf(id)) out.push_back(c);
    return out;
}

Ray Physics::screenPointToRay(const Mat4& worldToCamera, const Mat4& projection, Rect pixelRect,
                              Vec2 screenPoint) {
    // An empty viewport counts as one pixel, which avoids a division by zero.
    const float w = pixelRect.width > 0 ? pixelRect.width : 1;
    const float h = pixelRect.height > 0 ? pixelRect.height : 1;
    // Maps pixels to the range -1 to 1. In an 800 by 600 viewport at (0, 0), the point (400, 300)
    // gives (0, 0) and (800, 600) gives (1, 1).
    const float x = (screenPoint.x - pixelRect.x) / w * 2 - 1;
    const float y = (screenPoint.y - pixelRect.y) / h * 2 - 1;
    const Mat4 inv = (projection * worldToCamera).inverse();
    // Takes the same screen position at clip depth -1 (near) and 1 (far) back to world space.
    // Dividing by w afterwards undoes the perspective, and the two points give the ray's
    // direction.
    const Vec4 n = inv * Vec4{x, y, -1, 1};
    const Vec4 f = inv * Vec4{x, y, 1, 1};
    const Vec3 nearPoint = n.xyz() / n.w;
    const Vec3 farPoint = f.xyz() / f.w;
    return Ray{nearPoint, (farPoint - nearPoint).normalized()};
}

Vec3 Physics::gravity() {
    PhysicsModule* m = module();
    // The fallback without an engine is a plain downward pull; a value passed to setGravity() at
    // that time is not kept.
    return m ? m->world().gravity() : Vec3{0, -9.81f, 0};
}

void Physics::setGravity(Vec3 g) {
    if (PhysicsModule* m = module()) m->world().setGravity(g);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsModule* m = module()) m->world().setLayerCollision(a, b, !ignore);
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
    PhysicsModule* m = module();
    // The world stores which layers collide, the opposite of this flag, hence the negation here
    // and in ignoreLayerCollision().
    return m && !m->world().layersCollide(a, b);
}

void Physics::syncTransforms() {
    if (PhysicsModule* m = module()) m->syncTransforms();
}

}  // namespace hn
