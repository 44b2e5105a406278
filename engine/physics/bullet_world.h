#pragma once
// Private to engine/physics: the Bullet objects behind PhysicsWorld. Public headers must never include
// this file (no Bullet type leaves the folder).

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics_world.h"

namespace hn {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// Contact points closer than this count as touching, m (Bullet keeps points up to 0.02 m apart).
constexpr float kContactOffset = 0.01f;

/// One body and the Bullet objects behind it.
struct Body {
    BodyId id = kNoBody;
    BodyKind kind = BodyKind::Static;
    ShapeDesc shape;
    Vec3 scale = Vec3::one();
    Quat rotation;  ///< characters only: the pose the capsule ignores but the centre offset follows
    Vec3 pivot;     ///< characters only, world m
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
    uint64_t userData = 0;

    float mass = 1, drag = 0, angularDrag = 0.05f;
    bool useGravity = true, kinematic = false, freezeRotation = false;
    float friction = 0.6f, restitution = 0.5f;

    float stepOffset = 0.3f, slopeLimit = 45.0f, skinWidth = 0.02f;
    bool grounded = false;
    uint32_t flags = 0;
    Vec3 moveVelocity;       ///< characters: displacement of the last move / its dt, m/s
    Vec3 stepStartVelocity;  ///< dynamic bodies: velocity before the last step's solver, m/s

    // Built from the fields above.
    Vec3 scaledCenter;                  ///< local offset of the shape after scaling, m
    ShapeType solid = ShapeType::None;  ///< what point-inside tests use
    Vec3 solidHalf;                     ///< box half extents, m
    float solidRadius = 0;              ///< sphere / capsule radius, m
    float solidHalfSegment = 0;         ///< capsule half length between the cap centres, m
    int solidAxis = 1;
    bool convexHull = false;            ///< a mesh simulated as its hull
    std::vector<btVector4> hullPlanes;  ///< local planes (n, d) with n.p + d <= 0 inside

    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionShape> collisionShape;
    std::unique_ptr<btConvexShape> sweepShape;  ///< characters: the capsule grown by the skin width
    std::unique_ptr<btCollisionObject> object;  ///< a btRigidBody for rigid bodies
    bool inWorld = false;

    bool isDynamic() const { return kind == BodyKind::Rigid && !kinematic; }
    btRigidBody* rigid() const {
        return kind == BodyKind::Rigid ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
};

inline Body* bodyOf(const btCollisionObject* o) {
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

/// Keeps Bullet's own pair list to the pairs the solver must handle: both solid, layers on, one dynamic.
struct SimulationPairFilter : btOverlapFilterCallback {
    const PhysicsWorld::Impl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    /// Bullet's default pools (4,096 contact manifolds and as many pair algorithms, several MB written at
    /// creation) cost a scene load more than any scene here uses; past the pools Bullet allocates as needed.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    SimulationPairFilter filter;

    std::vector<std::unique_ptr<Body>> bodies;  ///< index id - 1; null once removed
    uint32_t layerMasks[kLayerCount];
    Vec3 gravity{0, -9.81f, 0};

    struct PairState {
        uint64_t userA = 0, userB = 0;
        bool trigger = false;
    };
    std::unordered_map<uint64_t, PairState> pairs;  ///< touching pairs as of the last step
    std::vector<ContactEvent> events;

    Body* find(BodyId id) const { return id >= 1 && id <= bodies.size() ? bodies[id - 1].get() : nullptr; }
    bool layersCollide(int a, int b) const { return (layerMasks[a] >> b) & 1u; }
    bool simulates(const Body& a, const Body& b) const;

    // body plumbing (physics_world.cpp)
    void buildShape(Body& b);
    void buildObject(Body& b);
    void rebuild(Body& b);
    void addToWorld(Body& b);
    void removeFromWorld(Body& b);
    void refilter(Body& b);
    btTransform shapeTransform(const Body& b, Vec3 pivot, Quat rot) const;
    void applyGravity(Body& b);
    void wakeAround(const btCollisionObject& o);
    Vec3 bodyVelocity(const Body& b) const;
    /// The velocity a contact of the last step saw: before the solver for dynamic bodies.
    Vec3 impactVelocity(const Body& b) const { return b.isDynamic() ? b.stepStartVelocity : bodyVelocity(b); }

    // events (physics_world.cpp)
    void collectPairs(std::unordered_map<uint64_t, ContactEvent>& out);

    // queries (physics_queries.cpp)
    bool containsPoint(const Body& b, const btVector3& p) const;

    // characters (character_motion.cpp)
    uint32_t moveCharacter(Body& c, Vec3 motion, float dt);
};

}  // namespace hn
