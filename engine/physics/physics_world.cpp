/*
 * Runs a Bullet simulation in which bodies are addressed by numeric ids. addBody turns a
 * description into a Body with its own Bullet shape and object; cheap properties are later edited
 * in place, while shape, scale and kinematic changes rebuild both and keep the pose. Changes that
 * decide which pairs may collide take the body out and put it back, since Bullet caches accepted
 * pairs. step simulates once, gathers the touching pairs and compares them with those of the step
 * before to report Begin, Stay and End. Queries on an unknown id return a default, and setters
 * ignore it.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"

namespace hn {

namespace {

constexpr float kMinSize = 1e-3f;  // smallest extent a shape is clamped to, m

// Order does not matter: (7, 3) and (3, 7) both give 3 in the upper half and 7 in the lower. step
// takes the two ids back out of the key.
uint64_t pairKey(BodyId a, BodyId b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Per-second damping as Bullet applies it (v *= (1 - d)^dt) matching v *= 1 / (1 + drag dt) per step.
float bulletDamping(float drag, float dt) {
    // The second check also prevents a division by zero in the exponent. For drag 1 and dt 0.02
    // the result is 1 - 1.02^-50, about 0.628, and Bullet's (1 - 0.628)^0.02 then gives the wanted
    // factor 1 / 1.02.
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

/// A rigid body's linear and angular damping for steps of `dt`.
void applyDamping(btRigidBody& rb, float drag, float angularDrag, float dt) {
    rb.setDamping(bulletDamping(drag, dt), bulletDamping(angularDrag, dt));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// ShapeDesc helpers

ShapeDesc ShapeDesc::box(Vec3 halfExtents, Vec3 center) {
    ShapeDesc d;
    d.type = ShapeType::Box;
    d.halfExtents = halfExtents;
    d.center = center;
    return d;
}

ShapeDesc ShapeDesc::sphere(float radius, Vec3 center) {
    ShapeDesc d;
    d.type = ShapeType::Sphere;
    d.radius = radius;
    d.center = center;
    return d;
}

// The height is the full height with both round ends, not the length of the straight part.
// buildShape subtracts the two radii.
ShapeDesc ShapeDesc::capsule(float radius, float height, int axis, Vec3 center) {
    ShapeDesc d;
    d.type = ShapeType::Capsule;
    d.radius = radius;
    d.height = height;
    d.axis = axis;
    d.center = center;
    return d;
}

// Three indices make a triangle. The vertices stay unscaled here, so a later scale change can
// start from them again.
ShapeDesc ShapeDesc::mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    ShapeDesc d;
    d.type = ShapeType::Mesh;
    d.vertices = std::move(vertices);
    d.indices = std::move(indices);
    return d;
}

// ---------------------------------------------------------------------------------------------------------
// Impl

bool SimulationPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Triggers are refused here through simulates, so the solver never sees them. collectPairs
    // finds their contacts with a separate test.
    const Body* a = bodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Body* b = bodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    return world->simulates(*a, *b);
}

PhysicsWorld::Impl::Impl() {
    // Every layer starts out colliding with every other, itself included.
    std::fill(std::begin(layerMasks), std::end(layerMasks), kAllLayers);
    filter.world = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(toBt(gravity));
    // Only moving objects need fresh boxes; we refresh the ones we move ourselves.
    world.setForceUpdateAllAabbs(false);
}

// Bullet's world holds plain pointers to the objects, so they must leave it before the bodies that
// own them are freed.
PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        if (b) removeFromWorld(*b);
}

bool PhysicsWorld::Impl::simulates(const Body& a, const Body& b) const {
    if (a.trigger || b.trigger) return false;
    if (a.shape.type == ShapeType::None || b.shape.type == ShapeType::None) return false;
    // Without a dynamic side nothing could be pushed, so the pair is not worth solving.
    if (!a.isDynamic() && !b.isDynamic()) return false;
    return layersCollide(a.layer, b.layer);
}

btTransform PhysicsWorld::Impl::shapeTransform(const Body& b, Vec3 pivot, Quat rot) const {
    // Bullet's object sits at the shape's centre, not at the pivot. With the pivot at the origin,
    // no rotation and a scaled centre of (0, 1, 0), the object lies at y = 1; position() undoes
    // this offset.
    Vec3 c = pivot + rot * b.scaledCenter;
    // A character's capsule stays upright whatever the pose says.
    btQuaternion q = b.kind == BodyKind::Character ? btQuaternion::getIdentity() : toBt(rot.normalized());
    return btTransform(q, toBt(c));
}

// Creates the Bullet shape together with the solid* values that the ray queries use for their own
// maths, so the two must agree. The old shape is freed at the end while the old object still
// points to it; buildObject has to follow at once, with the body out of the world.
void PhysicsWorld::Impl::buildShape(Body& b) {
    ShapeDesc& d = b.shape;
    // Whatever shape was asked for, a character gets a Y-axis capsule. The stored description is
    // overwritten, so later rebuilds see the same.
    if (b.kind == BodyKind::Character) {
        d.type = ShapeType::Capsule;
        d.axis = 1;
    }
    // Sizes use the absolute scale, while the centre keeps the sign, so a mirrored object has its
    // shape on the other side but no negative extents.
    Vec3 s = absVec(b.scale);
    b.scaledCenter = hn::scale(d.center, b.scale);
    b.solid = ShapeType::None;
    b.convexHull = false;
    b.hullPlanes.clear();
    b.meshData.reset();
    b.sweepShape.reset();
    std::unique_ptr<btCollisionShape> shape;

    switch (d.type) {
        case ShapeType::None:
            shape = std::make_unique<btEmptyShape>();
            break;
        case ShapeType::Box: {
            Vec3 h = vmax(hn::scale(absVec(d.halfExtents), s), Vec3{kMinSize, kMinSize, kMinSize});
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // The margin lives inside the box; keep it smaller than the box.
            box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
            b.solid = ShapeType::Box;
            b.solidHalf = h;
            shape = std::move(box);
            break;
        }
        case ShapeType::Sphere: {
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1,
            // 2, 1) becomes 1.
            float r = std::max(std::fabs(d.radius) * std::max({s.x, s.y, s.z}), kMinSize);
            shape = std::make_unique<btSphereShape>(r);
            b.solid = ShapeType::Sphere;
            b.solidRadius = r;
            break;
        }
        case ShapeType::Capsule: {
            int axis = std::clamp(d.axis, 0, 2);
            d.axis = axis;
            // The wider of the two cross axes scales the radius and the capsule's own axis scales
            // the height. Radius 0.5 and height 2 along Y under scale (1, 2, 3) give r = 1.5, h =
            // 4 and a straight part of 1.
            float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(std::fabs(d.radius) * radial, kMinSize);
            // A height below the diameter is raised to it, which leaves a straight part of zero
            // and so a sphere.
            float h = std::max(std::fabs(d.height) * s[axis], 2 * r);
            float cyl = h - 2 * r;
            if (axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                shape = std::make_unique<btCapsuleShape>(r, cyl);
            b.solid = ShapeType::Capsule;
            b.solidRadius = r;
            b.solidHalfSegment = cyl * 0.5f;
            b.solidAxis = axis;
            // Characters get a second capsule, widened by the skin, with the same straight part.
            // setCharacterParams must build it the same way.
            if (b.kind == BodyKind::Character)
                b.sweepShape = std::make_unique<btCapsuleShape>(r + std::max(b.skinWidth, 0.0f), cyl);
            break;
        }
        case ShapeType::Mesh: {
            b.meshVertices.clear();
            b.meshIndices.clear();
            // The scale is baked into the vertices with its sign, so no scaling is needed on the
            // Bullet side.
            for (Vec3 v : d.vertices) {
                Vec3 p = hn::scale(v, b.scale);
                b.meshVertices.insert(b.meshVertices.end(), {p.x, p.y, p.z});
            }
            const size_t nv = d.vertices.size();
            // An incomplete triple at the end is ignored, and a triangle naming a missing vertex
            // is dropped while the rest of the mesh is kept.
            for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
                uint32_t i0 = d.indices[i], i1 = d.indices[i + 1], i2 = d.indices[i + 2];
                if (i0 >= nv || i1 >= nv || i2 >= nv) continue;
                b.meshIndices.insert(b.meshIndices.end(), {int(i0), int(i1), int(i2)});
            }
            // Without a valid triangle the body stays in existence but has nothing to touch. Its
            // solid remains None.
            if (b.meshIndices.empty()) {
                shape = std::make_unique<btEmptyShape>();
            } else if (b.isDynamic()) {
                // Bullet's triangle mesh shape is meant for bodies that do not move by simulation,
                // so a dynamic body gets the convex hull of all its vertices and loses its
                // hollows.
                auto hull = std::make_unique<btConvexHullShape>();
                // The false postpones the bounding box update for each point; the recalcLocalAabb
                // below does it once for all.
                for (size_t i = 0; i < b.meshVertices.size(); i += 3)
                    hull->addPoint(btVector3(b.meshVertices[i], b.meshVertices[i + 1], b.meshVertices[i + 2]),
                                   false);
                hull->recalcLocalAabb();
                hull->setMargin(0.01f);
                hull->initializePolyhedralFeatures();
                // The face planes are kept for containsPoint, which treats a point as inside when
                // it is behind all of them.
                if (const btConvexPolyhedron* poly = hull->getConvexPolyhedron())
                    for (int f = 0; f < poly->m_faces.size(); ++f) {
                        const btScalar* pl = poly->m_faces[f].m_plane;
                        b.hullPlanes.emplace_back(pl[0], pl[1], pl[2], pl[3]);
                    }
                b.convexHull = true;
                b.solid = ShapeType::Mesh;
                shape = std::move(hull);
            } else {
                // Bullet reads these arrays in place instead of copying them, so meshVertices and
                // meshIndices must not change or move while the shape is in use. solid stays None
                // here, which sends ray tests on to Bullet.
                b.meshData = std::make_unique<btTriangleIndexVertexArray>(
                    int(b.meshIndices.size() / 3), b.meshIndices.data(), int(3 * sizeof(int)),
                    int(b.meshVertices.size() / 3), b.meshVertices.data(), int(3 * sizeof(btScalar)));
                shape = std::make_unique<btBvhTriangleMeshShape>(b.meshData.get(), true);
            }
            break;
        }
    }
    b.collisionShape = std::move(shape);
}

void PhysicsWorld::Impl::applyGravity(Body& b) {
    if (btRigidBody* rb = b.rigid()) rb->setGravity(b.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::buildObject(Body& b) {
    // Keep the pose across rebuilds.
    btTransform pose = b.object ? b.object->getWorldTransform() : btTransform::getIdentity();
    // Velocities are read before the old object is destroyed and given back only to a dynamic
    // body, so changing the shape of a moving body does not stop it.
    btVector3 linVel(0, 0, 0), angVel(0, 0, 0);
    if (btRigidBody* old = b.rigid()) {
        linVel = old->getLinearVelocity();
        angVel = old->getAngularVelocity();
    }
    b.object.reset();

    if (b.kind == BodyKind::Rigid) {
        // Bullet takes mass 0 to mean immovable. The lower limit keeps a dynamic body with mass 0
        // or less dynamic.
        float mass = b.kinematic ? 0.0f : std::max(b.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        // An empty shape has no inertia to compute, and Bullet asserts if asked.
        if (mass > 0 && b.collisionShape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            b.collisionShape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.collisionShape.get(), inertia);
        info.m_startWorldTransform = pose;
        auto rb = std::make_unique<btRigidBody>(info);
        // Keeps Bullet from replacing the body's own gravity with the world's, which would undo
        // useGravity = false.
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (b.kinematic) {
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body is moved from outside and must not fall asleep between moves.
            rb->setActivationState(DISABLE_DEACTIVATION);
        } else {
            rb->setLinearVelocity(linVel);
            rb->setAngularVelocity(angVel);
            // Small fast bodies would tunnel through thin walls at 50 Hz.
            btVector3 lo, hi;
            b.collisionShape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 ext = (hi - lo) * 0.5f;
            float minExt = std::max(std::min({ext.x(), ext.y(), ext.z()}), kMinSize);
            // Swept testing starts once a step moves the body more than half its smallest half
            // extent. A plate with half extents (1, 0.1, 1) gets a threshold of 0.05 and a swept
            // sphere of 0.04, which fits inside it.
            rb->setCcdMotionThreshold(minExt * 0.5f);
            rb->setCcdSweptSphereRadius(minExt * 0.4f);
        }
        b.object = std::move(rb);
        applyGravity(b);
    } else {
        b.object = std::make_unique<btCollisionObject>();
        b.object->setCollisionShape(b.collisionShape.get());
        b.object->setWorldTransform(pose);
        b.object->setInterpolationWorldTransform(pose);
        if (b.kind == BodyKind::Character) {
            b.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            b.object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            b.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            b.object->setActivationState(ISLAND_SLEEPING);
        }
    }
    btCollisionObject& o = *b.object;
    // Callbacks get from a Bullet object to its Body this way. The address holds while the body
    // list grows, because the list stores owning pointers rather than the bodies themselves.
    o.setUserPointer(&b);
    if (b.trigger) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.setFriction(b.friction);
    o.setRestitution(b.restitution);
    // Without it a sphere rolls forever; with it a ball thrown along the floor slows and sleeps.
    o.setRollingFriction(b.shape.type == ShapeType::Sphere || b.shape.type == ShapeType::Capsule ? 0.02f
                                                                                                 : 0.0f);
    if (btRigidBody* rb = b.rigid()) {
        applyDamping(*rb, b.drag, b.angularDrag, kFixedStep);
        // A zero factor blocks all turning by torques and contacts while linear motion goes on.
        rb->setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    }
}

// The body leaves the world first, since Bullet must not hold the object that buildObject
// replaces. The shape comes before the object because mass, inertia and sweep sizes are taken from
// it.
void PhysicsWorld::Impl::rebuild(Body& b) {
    bool was = b.inWorld;
    removeFromWorld(b);
    buildShape(b);
    buildObject(b);
    if (was) addToWorld(b);
}

// Does not look at enabled; callers decide that. Calling it twice is harmless because of inWorld.
void PhysicsWorld::Impl::addToWorld(Body& b) {
    if (b.inWorld || !b.object) return;
    // Group 1 with a full mask lets every pair through Bullet's own check, leaving the choice to
    // SimulationPairFilter.
    if (btRigidBody* rb = b.rigid())
        world.addRigidBody(rb, 1, -1);
    else
        world.addCollisionObject(b.object.get(), 1, -1);
    b.inWorld = true;
    if (btRigidBody* rb = b.rigid()) {
        applyGravity(b);  // adding can reset it
        if (b.isDynamic()) rb->activate(true);
    }
    wakeAround(*b.object);
}

void PhysicsWorld::Impl::removeFromWorld(Body& b) {
    if (!b.inWorld) return;
    wakeAround(*b.object);
    // Works for rigid bodies as well: Bullet's dynamics world recognises them and removes them
    // from its own list too.
    world.removeCollisionObject(b.object.get());
    b.inWorld = false;
}

void PhysicsWorld::Impl::refilter(Body& b) {
    // Bullet keeps pairs it has already accepted; re-inserting makes it ask the filter again.
    if (!b.inWorld) return;
    removeFromWorld(b);
    addToWorld(b);
}

void PhysicsWorld::Impl::wakeAround(const btCollisionObject& o) {
    // Bodies resting on something that moves or vanishes must not hang in the air asleep.
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (other != self) {
                Body* ob = bodyOf(other);
                if (ob && ob->isDynamic()) other->activate(true);
            }
            // True continues the walk; false would leave later neighbours asleep.
            return true;
        }
    } waker;
    waker.self = &o;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // The box is grown a little because bodies at rest may sit a small gap away from their
    // support.
    btVector3 pad(kContactOffset, kContactOffset, kContactOffset);
    broadphase.aabbTest(lo - pad, hi + pad, waker);
}

Vec3 PhysicsWorld::Impl::bodyVelocity(const Body& b) const {
    // Characters are moved by sweeps rather than by the solver, so their velocity is the one kept
    // in moveVelocity.
    if (b.kind == BodyKind::Character) return b.moveVelocity;
    if (btRigidBody* rb = b.rigid()) return fromBt(rb->getLinearVelocity());
    return {};
}

// ---------------------------------------------------------------------------------------------------------
// Contacts

namespace {

struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Unlike the solver pass in collectPairs, a trigger needs real contact: any gap counts as
        // not touching.
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

struct CandidateCollector : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    std::vector<Body*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o != self)
            if (Body* b = bodyOf(o)) out->push_back(b);
        return true;
    }
};

}  // namespace

// Fills out with one event per touching pair, keyed by pairKey, in two passes: solver contacts
// first, then triggers. The phase is left for step to set.
void PhysicsWorld::Impl::collectPairs(std::unordered_map<uint64_t, ContactEvent>& out) {
    // Collisions: the solver's own manifolds (only pairs the filter let through have one).
    std::unordered_map<uint64_t, float> deepestDistance;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        Body* b0 = bodyOf(m->getBody0());
        Body* b1 = bodyOf(m->getBody1());
        // A manifold can outlive a change of filter, so the rule is checked again.
        if (!b0 || !b1 || !simulates(*b0, *b1)) continue;
        const btManifoldPoint* deepest = nullptr;
        float impulse = 0;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Small gaps still count as contact, so a body at rest does not drop out of the pair
            // list when it hovers slightly.
            if (pt.getDistance() > kContactOffset) continue;
            impulse += pt.getAppliedImpulse();
            if (!deepest || pt.getDistance() < deepest->getDistance()) deepest = &pt;
        }
        if (!deepest) continue;
        const bool flip = b0->id > b1->id;  // event's a is the lower id
        Body* a = flip ? b1 : b0;
        Body* b = flip ? b0 : b1;
        const uint64_t key = pairKey(a->id, b->id);
        ContactEvent& ev = out[key];
        float& depth = deepestDistance[key];
        // The first manifold of a pair fills in the fixed parts. Further ones only add impulse and
        // may supply a deeper point.
        if (ev.a == kNoBody) {
            ev.a = a->id;
            ev.b = b->id;
            ev.userA = a->userData;
            ev.userB = b->userData;
            ev.trigger = false;
            ev.relativeVelocity = impactVelocity(*a) - impactVelocity(*b);
            depth = 1e30f;
        }
        ev.impulse += impulse;
        // Several manifolds (triangle meshes) may serve one pair: report the deepest point of all.
        if (deepest->getDistance() < depth) {
            depth = deepest->getDistance();
            // Bullet's normal points from body1 to body0.
            Vec3 n = fromBt(deepest->m_normalWorldOnB);
            // After the flip the normal always points from b towards a, whichever order Bullet
            // used.
            ev.normal = flip ? -n : n;
            ev.point =
                (fromBt(deepest->getPositionWorldOnA()) + fromBt(deepest->getPositionWorldOnB())) * 0.5f;
        }
    }

    // Triggers: an exact pair test against every candidate whose box touches the trigger's box.
    std::vector<Body*> candidates;
    TouchCallback touch;
    // Walks only objects in the world, so a disabled trigger reports nothing and its open pairs
    // end on the next step.
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        Body* t = bodyOf(objects[i]);
        if (!t || !t->trigger || t->shape.type == ShapeType::None) continue;
        candidates.clear();
        CandidateCollector collect;
        collect.self = t->object.get();
        collect.out = &candidates;
        btVector3 lo, hi;
        t->object->getCollisionShape()->getAabb(t->object->getWorldTransform(), lo, hi);
        broadphase.aabbTest(lo, hi, collect);
        for (Body* c : candidates) {
            if (c->trigger && c->id < t->id) continue;  // that trigger's own pass covers the pair
            // Two static bodies are left out even if they overlap, while a static trigger still
            // notices every other kind.
            if (t->kind == BodyKind::Static && c->kind == BodyKind::Static) continue;
            if (c->shape.type == ShapeType::None || !layersCollide(t->layer, c->layer)) continue;
            touch.touching = false;
            // Overlapping boxes prove nothing about round or rotated shapes, so the real shapes
            // are tested. The callback is shared by all candidates, hence the reset above.
            world.contactPairTest(t->object.get(), c->object.get(), touch);
            if (!touch.touching) continue;
            Body* a = t->id < c->id ? t : c;
            Body* b = t->id < c->id ? c : t;
            ContactEvent& ev = out[pairKey(a->id, b->id)];
            // Trigger events carry no point, normal or impulse; these keep their defaults.
            ev = ContactEvent{};
            ev.a = a->id;
            ev.b = b->id;
            ev.userA = a->userData;
            ev.userB = b->userData;
            ev.trigger = true;
            ev.relativeVelocity = bodyVelocity(*a) - bodyVelocity(*b);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::addBody(const BodyDesc& d) {
    auto body = std::make_unique<Body>();
    Body& b = *body;
    // An id is the slot index plus one. removeBody empties the slot without shrinking the list, so
    // an old id never comes to mean another body.
    b.id = BodyId(impl_->bodies.size() + 1);
    b.kind = d.kind;
    b.shape = d.shape;
    b.scale = d.scale;
    b.rotation = d.rotation.normalized();
    b.pivot = d.position;
    b.trigger = d.isTrigger;
    b.enabled = d.enabled;
    // Layers are used as bit positions in the masks, so an out-of-range value must not get
    // through.
    b.layer = std::clamp(d.layer, 0, kLayerCount - 1);
    b.userData = d.userData;
    b.mass = d.mass;
    b.drag = std::max(d.drag, 0.0f);
    b.angularDrag = std::max(d.angularDrag, 0.0f);
    b.useGravity = d.useGravity;
    b.kinematic = d.isKinematic;
    b.freezeRotation = d.freezeRotation;
    b.friction = std::max(d.friction, 0.0f);
    b.restitution = std::clamp(d.restitution, 0.0f, 1.0f);
    b.stepOffset = std::max(d.stepOffset, 0.0f);
    b.slopeLimit = std::clamp(d.slopeLimit, 0.0f, 180.0f);
    b.skinWidth = std::max(d.skinWidth, 1e-4f);
    impl_->buildShape(b);
    impl_->buildObject(b);
    // Needs the scaled centre that buildShape computed, so the pose can only be set after the
    // build.
    btTransform t = impl_->shapeTransform(b, d.position, b.rotation);
    if (btRigidBody* rb = b.rigid())
        rb->setCenterOfMassTransform(t);
    else {
        b.object->setWorldTransform(t);
        b.object->setInterpolationWorldTransform(t);
    }
    impl_->bodies.push_back(std::move(body));
    // A disabled body is built in full but kept out of the world, so the setters work on it and
    // enabling it needs no rebuild.
    if (b.enabled) impl_->addToWorld(b);
    return b.id;
}

bool PhysicsWorld::removeBody(BodyId id) {
    Body* b = impl_->find(id);
    if (!b) return false;
    impl_->removeFromWorld(*b);
    // Pairs this body was part of stay in the pair list. The next step no longer finds them and
    // reports End with the user data saved there.
    impl_->bodies[id - 1].reset();
    return true;
}

bool PhysicsWorld::contains(BodyId id) const { return impl_->find(id) != nullptr; }

size_t PhysicsWorld::bodyCount() const {
    return size_t(
        std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](auto& b) { return b != nullptr; }));
}

BodyKind PhysicsWorld::kind(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? b->kind : BodyKind::Static;
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    Body* b = impl_->find(id);
    if (!b || b->enabled == enabled) return;
    // Contacts are not ended here; the next step notices that the pairs are gone.
    b->enabled = enabled;
    if (enabled)
        impl_->addToWorld(*b);
    else
        impl_->removeFromWorld(*b);
}

bool PhysicsWorld::enabled(BodyId id) const {
    Body* b = impl_->find(id);
    return b && b->enabled;
}

void PhysicsWorld::setTrigger(BodyId id, bool isTrigger) {
    Body* b = impl_->find(id);
    if (!b || b->trigger == isTrigger) return;
    // The flag has to change before refilter, because the filter reads it when the body is
    // inserted again. A touching pair gets its End on the next step and a Begin of the new type on
    // the one after.
    b->trigger = isTrigger;
    int flags = b->object->getCollisionFlags();
    if (isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b->object->setCollisionFlags(flags);
    impl_->refilter(*b);
}

bool PhysicsWorld::isTrigger(BodyId id) const {
    Body* b = impl_->find(id);
    return b && b->trigger;
}

void PhysicsWorld::setLayer(BodyId id, int layer) {
    Body* b = impl_->find(id);
    // Clamped before the comparison, so an oversized value for a body already on the top layer
    // changes nothing.
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (!b || b->layer == layer) return;
    b->layer = layer;
    impl_->refilter(*b);
}

int PhysicsWorld::layer(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? b->layer : 0;
}

void PhysicsWorld::setUserData(BodyId id, uint64_t data) {
    if (Body* b = impl_->find(id)) b->userData = data;
}

uint64_t PhysicsWorld::userData(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? b->userData : 0;
}

void PhysicsWorld::setShape(BodyId id, const ShapeDesc& shape) {
    Body* b = impl_->find(id);
    if (!b) return;
    // Read the pose before the shape changes: position() subtracts the current scaled centre, and
    // the rebuild replaces it. setTransform then places the object with the new centre, so the
    // pivot stays put.
    Vec3 pivot = position(id);
    Quat rot = rotation(id);
    b->shape = shape;
    impl_->rebuild(*b);
    setTransform(id, pivot, rot);
}

void PhysicsWorld::setScale(BodyId id, Vec3 s) {
    Body* b = impl_->find(id);
    // Setting an equal scale again costs nothing, which matters because the rebuild below
    // recreates the shape and may rebuild a whole mesh.
    if (!b || b->scale == s) return;
    Vec3 pivot = position(id);
    Quat rot = rotation(id);
    b->scale = s;
    impl_->rebuild(*b);
    setTransform(id, pivot, rot);
}

Vec3 PhysicsWorld::scale(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? b->scale : Vec3::one();
}

void PhysicsWorld::setMaterial(BodyId id, float friction, float restitution) {
    Body* b = impl_->find(id);
    if (!b) return;
    // Kept in the Body as well as in Bullet's object, because buildObject reads the values from
    // there on a rebuild.
    b->friction = std::max(friction, 0.0f);
    b->restitution = std::clamp(restitution, 0.0f, 1.0f);
    b->object->setFriction(b->friction);
    b->object->setRestitution(b->restitution);
}

void PhysicsWorld::setTransform(BodyId id, Vec3 position, Quat rotation) {
    Body* b = impl_->find(id);
    if (!b) return;
    rotation = rotation.normalized();
    if (b->kind == BodyKind::Character) {
        // The Bullet object of a character is always upright, so the rotation it was given can
        // only be kept here.
        b->pivot = position;
        b->rotation = rotation;
    }
    btTransform t = impl_->shapeTransform(*b, position, rotation);
    // Neighbours are woken at the old place, which may have been holding them up, and again below
    // at the new one.
    if (b->inWorld) impl_->wakeAround(*b->object);
    if (btRigidBody* rb = b->rigid(); rb && !b->kinematic) {
        // Velocities are left alone, so a moving body goes on moving from its new place.
        rb->setCenterOfMassTransform(t);
        rb->activate(true);
    } else {
        // Kinematic bodies keep their interpolation pose: Bullet derives their velocity from the change.
        b->object->setWorldTransform(t);
        if (!b->rigid()) b->object->setInterpolationWorldTransform(t);
    }
    if (b->inWorld) {
        // Automatic box updates are switched off for resting objects. Without this, ray casts and
        // overlap queries before the next step would look for the body at its old place.
        impl_->world.updateSingleAabb(b->object.get());
        impl_->wakeAround(*b->object);
    }
}

Vec3 PhysicsWorld::position(BodyId id) const {
    Body* b = impl_->find(id);
    if (!b) return {};
    if (b->kind == BodyKind::Character) return b->pivot;
    const btTransform& t = b->object->getWorldTransform();
    // The reverse of shapeTransform: an object at y = 1 with a scaled centre of (0, 1, 0) and no
    // rotation has its pivot at y = 0.
    return fromBt(t.getOrigin()) - fromBt(t.getRotation()) * b->scaledCenter;
}

Quat PhysicsWorld::rotation(BodyId id) const {
    Body* b = impl_->find(id);
    if (!b) return {};
    if (b->kind == BodyKind::Character) return b->rotation;
    return fromBt(b->object->getWorldTransform().getRotation());
}

Bounds PhysicsWorld::bounds(BodyId id) const {
    Body* b = impl_->find(id);
    // Without geometry there is no box to ask for, so the pivot stands in for the centre.
    if (!b || b->shape.type == ShapeType::None) return {position(id), {}};
    btVector3 lo, hi;
    b->collisionShape->getAabb(b->object->getWorldTransform(), lo, hi);
    return Bounds::fromMinMax(fromBt(lo), fromBt(hi));
}

// --- rigid bodies ---

void PhysicsWorld::setMass(BodyId id, float kg) {
    Body* b = impl_->find(id);
    if (!b || b->kind != BodyKind::Rigid) return;
    b->mass = std::max(kg, 1e-4f);
    // The new mass is only remembered; a kinematic body has mass 0 in Bullet until
    // setKinematic(false) rebuilds it.
    if (b->kinematic) return;
    btRigidBody* rb = b->rigid();
    btVector3 inertia(0, 0, 0);
    if (b->collisionShape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
        b->collisionShape->calculateLocalInertia(b->mass, inertia);
    rb->setMassProps(b->mass, inertia);
    rb->updateInertiaTensor();
    // Bullet stores gravity as a force worked out from the mass at the time it is set. Without
    // setting it again, the body would fall at the wrong rate.
    impl_->applyGravity(*b);
}

float PhysicsWorld::mass(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::setDrag(BodyId id, float drag) {
    Body* b = impl_->find(id);
    if (!b) return;
    b->drag = std::max(drag, 0.0f);
    // Damping depends on the step length. It is always stored for the fixed step, and step
    // converts it for the time of an unusual dt.
    if (btRigidBody* rb = b->rigid()) applyDamping(*rb, b->drag, b->angularDrag, kFixedStep);
}

float PhysicsWorld::drag(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? b->drag : 0.0f;
}

void PhysicsWorld::setAngularDrag(BodyId id, float drag) {
    Body* b = impl_->find(id);
    if (!b) return;
    b->angularDrag = std::max(drag, 0.0f);
    if (btRigidBody* rb = b->rigid()) applyDamping(*rb, b->drag, b->angularDrag, kFixedStep);
}

float PhysicsWorld::angularDrag(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? b->angularDrag : 0.0f;
}

void PhysicsWorld::setUseGravity(BodyId id, bool on) {
    Body* b = impl_->find(id);
    if (!b) return;
    b->useGravity = on;
    impl_->applyGravity(*b);
    // A sleeping body would not react to the change until something else touched it.
    if (btRigidBody* rb = b->rigid(); rb && b->inWorld) rb->activate(true);
}

bool PhysicsWorld::useGravity(BodyId id) const {
    Body* b = impl_->find(id);
    return b && b->useGravity;
}

void PhysicsWorld::setKinematic(BodyId id, bool on) {
    Body* b = impl_->find(id);
    if (!b || b->kind != BodyKind::Rigid || b->kinematic == on) return;
    // Saved because the rebuild makes a new object; the pose is applied to it again at the end.
    Vec3 pivot = position(id);
    Quat rot = rotation(id);
    b->kinematic = on;
    impl_->rebuild(*b);  // mass, flags, and for meshes the hull/triangle choice all change
    // A body that becomes kinematic must not carry a leftover speed. In the other direction the
    // rebuild hands on the velocity it had.
    if (on) {
        b->rigid()->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid()->setAngularVelocity(btVector3(0, 0, 0));
    }
    btTransform t = impl_->shapeTransform(*b, pivot, rot);
    b->rigid()->setCenterOfMassTransform(t);
}

bool PhysicsWorld::isKinematic(BodyId id) const {
    Body* b = impl_->find(id);
    return b && b->kinematic;
}

void PhysicsWorld::setFreezeRotation(BodyId id, bool on) {
    Body* b = impl_->find(id);
    if (!b || !b->rigid() || b->freezeRotation == on) return;
    b->freezeRotation = on;
    b->rigid()->setAngularFactor(on ? 0.0f : 1.0f);
    // The zero factor only stops new turning, so spin already present has to be cleared.
    if (on) b->rigid()->setAngularVelocity(btVector3(0, 0, 0));
}

bool PhysicsWorld::freezeRotation(BodyId id) const {
    Body* b = impl_->find(id);
    return b && b->freezeRotation;
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? impl_->bodyVelocity(*b) : Vec3{};
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 v) {
    Body* b = impl_->find(id);
    // Only dynamic bodies take a velocity; static, kinematic and character bodies are moved
    // through their pose.
    if (!b || !b->isDynamic()) return;
    b->rigid()->setLinearVelocity(toBt(v));
    if (b->inWorld) b->rigid()->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    Body* b = impl_->find(id);
    if (!b || !b->rigid()) return {};
    return fromBt(b->rigid()->getAngularVelocity());
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 w) {
    Body* b = impl_->find(id);
    if (!b || !b->isDynamic()) return;
    b->rigid()->setAngularVelocity(toBt(w));
    if (b->inWorld) b->rigid()->activate(true);
}

void PhysicsWorld::addForce(BodyId id, Vec3 v, ForceMode mode) {
    Body* b = impl_->find(id);
    if (!b || !b->isDynamic() || !b->inWorld) return;
    btRigidBody* rb = b->rigid();
    // Forces add up and act over the next step, after which Bullet clears them; the other two
    // modes change the velocity at once.
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(toBt(v));
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it: 10 on a 2 kg body is a
            // force of 20 and adds 0.2 m/s in a step of 0.02 s, as for any other mass.
            rb->applyCentralForce(toBt(v * b->mass));
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(toBt(v));
            break;
        case ForceMode::VelocityChange:
            rb->setLinearVelocity(rb->getLinearVelocity() + toBt(v));
            break;
    }
    rb->activate(true);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    Body* b = impl_->find(id);
    return b && b->isDynamic() && !b->object->isActive();
}

void PhysicsWorld::wakeUp(BodyId id) {
    Body* b = impl_->find(id);
    if (b && b->isDynamic() && b->inWorld) b->object->activate(true);
}

// --- characters ---

uint32_t PhysicsWorld::moveCharacter(BodyId id, Vec3 motion, float dt) {
    Body* b = impl_->find(id);
    if (!b || b->kind != BodyKind::Character) return CollisionFlags::None;
    return impl_->moveCharacter(*b, motion, dt);
}

bool PhysicsWorld::isGrounded(BodyId id) const {
    Body* b = impl_->find(id);
    return b && b->grounded;
}

uint32_t PhysicsWorld::collisionFlags(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? b->flags : CollisionFlags::None;
}

void PhysicsWorld::setCharacterParams(BodyId id, float stepOffset, float slopeLimit, float skinWidth) {
    Body* b = impl_->find(id);
    if (!b || b->kind != BodyKind::Character) return;
    b->stepOffset = std::max(stepOffset, 0.0f);
    b->slopeLimit = std::clamp(slopeLimit, 0.0f, 180.0f);
    skinWidth = std::max(skinWidth, 1e-4f);
    if (skinWidth != b->skinWidth) {
        b->skinWidth = skinWidth;
        // Only the widened capsule depends on the skin, so the body's own shape and object need no
        // rebuild. This must match what buildShape makes.
        b->sweepShape = std::make_unique<btCapsuleShape>(b->solidRadius + skinWidth, 2 * b->solidHalfSegment);
    }
}

float PhysicsWorld::stepOffset(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? b->stepOffset : 0.0f;
}

float PhysicsWorld::slopeLimit(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? b->slopeLimit : 0.0f;
}

float PhysicsWorld::skinWidth(BodyId id) const {
    Body* b = impl_->find(id);
    return b ? b->skinWidth : 0.0f;
}

// --- world ---

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(toBt(g));
    // Bodies opt out of the world's gravity when built, so each one has to be given the new value,
    // and sleeping ones woken to feel it.
    for (auto& b : impl_->bodies)
        if (b && b->rigid()) {
            impl_->applyGravity(*b);
            if (b->inWorld && b->isDynamic()) b->object->activate(true);
        }
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    if (impl_->layersCollide(a, b) == collide) return;
    if (collide) {
        // Both masks are kept in step so the order of the layers never matters: for 3 and 5, bit 5
        // changes in mask 3 and bit 3 in mask 5.
        impl_->layerMasks[a] |= 1u << b;
        impl_->layerMasks[b] |= 1u << a;
    } else {
        impl_->layerMasks[a] &= ~(1u << b);
        impl_->layerMasks[b] &= ~(1u << a);
    }
    // Pairs already accepted or refused under the old rule are only looked at again when a body is
    // inserted anew.
    for (auto& body : impl_->bodies)
        if (body && (body->layer == a || body->layer == b)) impl_->refilter(*body);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return impl_->layersCollide(a, b);
}

void PhysicsWorld::step(float dt) {
    // Also rejects NaN. The events of the last real step are left as they were.
    if (!(dt > 0)) return;
    Impl& w = *impl_;
    // Stored damping fits kFixedStep only. For another length it is converted before the
    // simulation and put back afterwards.
    if (std::fabs(dt - kFixedStep) > 1e-6f)
        for (auto& b : w.bodies)
            if (b && b->rigid())
                applyDamping(*b->rigid(), b->drag, b->angularDrag, dt);
    // Taken before the solver runs, because a collision changes the velocity and the speed on
    // arrival could not be recovered.
    for (auto& b : w.bodies)
        if (b && b->isDynamic()) b->stepStartVelocity = fromBt(b->rigid()->getLinearVelocity());
    // With zero substeps Bullet advances once by exactly dt, instead of collecting time and
    // cutting it into steps of its own.
    w.world.stepSimulation(dt, 0);
    // Bullet refreshes boxes before it integrates; the trigger pass wants the poses it just produced.
    w.world.updateAabbs();
    if (std::fabs(dt - kFixedStep) > 1e-6f)
        for (auto& b : w.bodies)
            if (b && b->rigid())
                applyDamping(*b->rigid(), b->drag, b->angularDrag, kFixedStep);

    std::unordered_map<uint64_t, ContactEvent> now;
    w.collectPairs(now);

    w.events.clear();
    // Compares the pairs known so far with those touching now. Pairs in both stay, and pairs only
    // in the old list end.
    for (auto it = w.pairs.begin(); it != w.pairs.end();) {
        const uint64_t key = it->first;
        const Impl::PairState& old = it->second;
        auto cur = now.find(key);
        if (cur != now.end() && cur->second.trigger == old.trigger) {
            ContactEvent ev = cur->second;
            ev.phase = ContactPhase::Stay;
            w.events.push_back(ev);
            ++it;
            continue;
        }
        ContactEvent end;
        // The pair no longer has a current event, so the ids come from the key: lower id in the
        // upper half, as pairKey packed them.
        end.a = BodyId(key >> 32);
        end.b = BodyId(key & 0xffffffffu);
        Body* a = w.find(end.a);
        Body* b = w.find(end.b);
        // A body removed since the last step cannot be asked any more, so the user data saved with
        // the pair takes its place.
        end.userA = a ? a->userData : old.userA;
        end.userB = b ? b->userData : old.userB;
        end.phase = ContactPhase::End;
        end.trigger = old.trigger;
        if (a && b) end.relativeVelocity = w.bodyVelocity(*a) - w.bodyVelocity(*b);
        w.events.push_back(end);
        // A pair that turned from trigger to collision (or back) begins afresh on the next step.
        if (cur != now.end()) now.erase(cur);
        it = w.pairs.erase(it);
    }
    for (auto& [key, ev] : now) {
        // Pairs reported as Stay above are still in now. They only get their saved user data
        // refreshed, so that a later End carries the latest values.
        if (w.pairs.count(key)) {
            Impl::PairState& st = w.pairs[key];
            st.userA = ev.userA;
            st.userB = ev.userB;
            continue;
        }
        ContactEvent begin = ev;
        begin.phase = ContactPhase::Begin;
        w.events.push_back(begin);
        w.pairs[key] = Impl::PairState{ev.userA, ev.userB, ev.trigger};
    }
    // Both maps have no dependable order. Sorting by ids makes the delivery order the same for the
    // same set of contacts.
    std::sort(w.events.begin(), w.events.end(), [](const ContactEvent& x, const ContactEvent& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
}

// The next step clears and refills this list, so a caller that needs events for longer must copy
// them.
const std::vector<ContactEvent>& PhysicsWorld::contacts() const { return impl_->events; }

}  // namespace hn
