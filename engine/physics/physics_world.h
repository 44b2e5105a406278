#pragma once
// The physics world: Bullet does the rigid-body simulation and the geometric queries; trigger and contact
// bookkeeping and the character controller are ours, on top. Bodies are plain integer ids with a user data
// word, so this layer knows nothing about scene objects: the component layer maps ids back to colliders.
//
// Event timing: step() rebuilds the set of touching pairs and diffs it against the previous step, so every
// pair gets exactly one event per step (begin, stay or end). A body that is disabled or removed between
// steps has its pairs ended by the next step() (the end event keeps the user data the pair was last seen
// with); a body that is added or enabled while already overlapping begins its pairs on the next step().

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace hn {

/// Body handle; ids are never reused within a world, so a stale id just reads as absent.
using BodyId = uint32_t;
constexpr BodyId kNoBody = 0;

constexpr int kLayerCount = 32;
constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kAllLayers = 0xffffffffu;
/// Every layer but "ignore raycast".
constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

/// Geometry kinds. `None` is a body without collision (a rigid body with no collider still falls).
enum class ShapeType : uint8_t { None, Box, Sphere, Capsule, Mesh };

/// A body's collision shape in its local space; the body's scale is applied on top.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  ///< box, m
    float radius = 0.5f;                 ///< sphere and capsule, m
    float height = 2.0f;                 ///< capsule, end to end including the caps, m
    int axis = 1;                        ///< capsule axis: 0 = x, 1 = y, 2 = z
    Vec3 center;                         ///< offset of the shape from the body's position, local m
    std::vector<Vec3> vertices;          ///< mesh, local m
    std::vector<uint32_t> indices;       ///< mesh, three per triangle; out-of-range triangles are dropped

    static ShapeDesc box(Vec3 halfExtents, Vec3 center = {});
    static ShapeDesc sphere(float radius, Vec3 center = {});
    static ShapeDesc capsule(float radius, float height, int axis = 1, Vec3 center = {});
    /// A triangle mesh. Static and kinematic bodies collide with the triangles; a dynamic body collides
    /// as the convex hull of the vertices (Bullet cannot simulate concave meshes).
    static ShapeDesc mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
};

enum class BodyKind : uint8_t {
    Static,     ///< a collider without a rigid body; moved only by setTransform
    Rigid,      ///< simulated, or moved by setTransform when kinematic
    Character,  ///< an upright kinematic capsule moved with moveCharacter
};

/// Everything needed to create a body. Fields that do not apply to the kind are ignored.
struct BodyDesc {
    BodyKind kind = BodyKind::Static;
    ShapeDesc shape;  ///< a character always uses an upright capsule (type and axis are forced)
    Vec3 position;    ///< world m
    Quat rotation;
    Vec3 scale = Vec3::one();
    bool isTrigger = false;
    int layer = 0;  ///< 0..31
    bool enabled = true;
    uint64_t userData = 0;

    // rigid bodies
    float mass = 1.0f;          ///< kg
    float drag = 0.0f;          ///< linear damping, 1/s (velocity scaled by 1 / (1 + drag dt) each step)
    float angularDrag = 0.05f;  ///< angular damping, 1/s
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    // surface (every kind); a pair uses the product of both sides
    float friction = 0.6f;
    float restitution = 0.5f;

    // characters
    float stepOffset = 0.3f;   ///< tallest ledge climbed without jumping, m
    float slopeLimit = 45.0f;  ///< steepest walkable slope, degrees
    float skinWidth = 0.02f;   ///< gap kept between the capsule and the world, m
};

/// How addForce interprets its vector.
enum class ForceMode : uint8_t {
    Force,           ///< N, applied over the next step
    Impulse,         ///< N s, applied now
    VelocityChange,  ///< m/s, applied now, ignoring mass
    Acceleration,    ///< m/s^2, applied over the next step, ignoring mass
};

/// Sides of a character that touched something during its last move (bit flags).
struct CollisionFlags {
    enum : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
};

enum class ContactPhase : uint8_t { Begin, Stay, End };

/// One pair's state change in one step. `a` has the lower id.
struct ContactEvent {
    BodyId a = kNoBody, b = kNoBody;
    uint64_t userA = 0, userB = 0;
    ContactPhase phase = ContactPhase::Begin;
    bool trigger = false;  ///< either side is a trigger (else a collision)
    Vec3 point;            ///< deepest contact point, world m (collisions, begin and stay only)
    Vec3 normal;           ///< contact normal pointing from b towards a (collisions only)
    /// Velocity of a minus velocity of b, m/s: for collisions as they met (before the solver), else at
    /// the end of the step.
    Vec3 relativeVelocity;
    float impulse = 0.0f;  ///< total normal impulse the solver applied this step, N s
};

/// A ray-cast result.
struct RayHit {
    BodyId body = kNoBody;
    uint64_t userData = 0;
    Vec3 point;             ///< world m
    Vec3 normal;            ///< surface normal at the hit, unit
    float distance = 0.0f;  ///< from the ray origin, m
};

/// The simulation and query world.
class PhysicsWorld {
public:
    /// The step the engine runs at, s.
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- bodies ---
    /// Creates a body; invalid sizes are clamped to a small positive value.
    BodyId addBody(const BodyDesc& desc);
    /// Removes a body; false when the id is unknown. Its pairs end on the next step().
    bool removeBody(BodyId id);
    bool contains(BodyId id) const;
    size_t bodyCount() const;

    BodyKind kind(BodyId id) const;
    /// A disabled body takes part in nothing: no simulation, contacts, ray hits or overlaps.
    void setEnabled(BodyId id, bool enabled);
    bool enabled(BodyId id) const;
    void setTrigger(BodyId id, bool isTrigger);
    bool isTrigger(BodyId id) const;
    void setLayer(BodyId id, int layer);
    int layer(BodyId id) const;
    void setUserData(BodyId id, uint64_t data);
    uint64_t userData(BodyId id) const;
    /// Replaces the shape (the body keeps its pose, velocity and settings).
    void setShape(BodyId id, const ShapeDesc& shape);
    void setScale(BodyId id, Vec3 scale);
    Vec3 scale(BodyId id) const;
    void setMaterial(BodyId id, float friction, float restitution);

    /// Places a body. A dynamic body is teleported (velocity kept); a kinematic one is moved, so it
    /// pushes what it hits on the next step; a character is teleported without sweeping.
    void setTransform(BodyId id, Vec3 position, Quat rotation);
    /// The body's position (its pivot, not the shape's centre), world m.
    Vec3 position(BodyId id) const;
    Quat rotation(BodyId id) const;
    /// World-space box around the shape.
    Bounds bounds(BodyId id) const;

    // --- rigid bodies ---
    void setMass(BodyId id, float kg);
    float mass(BodyId id) const;
    void setDrag(BodyId id, float drag);
    float drag(BodyId id) const;
    void setAngularDrag(BodyId id, float drag);
    float angularDrag(BodyId id) const;
    void setUseGravity(BodyId id, bool on);
    bool useGravity(BodyId id) const;
    void setKinematic(BodyId id, bool on);
    bool isKinematic(BodyId id) const;
    /// Stops collisions and forces from turning a dynamic body.
    void setFreezeRotation(BodyId id, bool on);
    bool freezeRotation(BodyId id) const;
    /// Linear velocity, m/s. For a character: its displacement over the last move / that move's dt.
    Vec3 velocity(BodyId id) const;
    /// Sets the velocity of a dynamic body (ignored for kinematic bodies and characters).
    void setVelocity(BodyId id, Vec3 v);
    /// rad/s, world axes.
    Vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, Vec3 w);
    /// Pushes a dynamic body through its centre of mass and wakes it; ignored for kinematic bodies.
    void addForce(BodyId id, Vec3 v, ForceMode mode = ForceMode::Force);
    bool isSleeping(BodyId id) const;
    void wakeUp(BodyId id);

    // --- characters ---
    /// Moves a character by `motion` (world m): sweeps the capsule, slides along what it hits, climbs
    /// ledges up to its step offset, refuses slopes steeper than its slope limit; triggers never block it.
    /// `dt` (s) is the time the motion covers, for velocity(). Returns CollisionFlags bits.
    uint32_t moveCharacter(BodyId id, Vec3 motion, float dt = kFixedStep);
    /// The last move touched ground below.
    bool isGrounded(BodyId id) const;
    /// CollisionFlags of the last move.
    uint32_t collisionFlags(BodyId id) const;
    void setCharacterParams(BodyId id, float stepOffset, float slopeLimit, float skinWidth);
    float stepOffset(BodyId id) const;
    float slopeLimit(BodyId id) const;
    float skinWidth(BodyId id) const;

    // --- world ---
    void setGravity(Vec3 g);
    Vec3 gravity() const;
    /// Whether layers a and b interact (simulation, contacts, triggers, character sweeps). Symmetric;
    /// every pair is on by default. Ray casts and overlaps filter by their own mask instead.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    /// Advances the simulation by dt seconds (the engine uses kFixedStep) and rebuilds contacts().
    /// dt <= 0 does nothing.
    void step(float dt);
    /// The pair events of the last step, ordered by (a, b).
    const std::vector<ContactEvent>& contacts() const;

    // --- queries ---
    /// Nearest hit along the ray within maxDistance. A collider containing the origin is not hit.
    /// Triangle meshes are hit from either side.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                  uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true) const;
    /// Every body the ray hits (nearest hit of each), nearest first.
    std::vector<RayHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                   uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true) const;
    /// Bodies whose shape touches the sphere, by id.
    std::vector<BodyId> overlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = true) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hn
