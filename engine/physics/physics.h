#pragma once
// The game's view of the physics world of the current engine: ray casts, overlaps, gravity and the layer
// collision matrix. Queries see every transform as it is now (moved colliders are pushed first).

#include <limits>
#include <vector>

#include "engine/core/math.h"

namespace hn {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

/// Whether a query reports triggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;          ///< world m
    Vec3 normal;         ///< unit
    float distance = 0;  ///< m from the ray's origin
    Rigidbody* rigidbody() const;
    Transform* transform() const;
    GameObject* gameObject() const;
};

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// What UseGlobal means for queries.
    static inline bool queriesHitTriggers = true;

    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider on the ray (its nearest hit each), nearest first.
    static std::vector<RaycastHit> raycastAll(
        Vec3 origin, Vec3 direction, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> raycastAll(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching the sphere.
    static std::vector<Collider*> overlapSphere(
        Vec3 center, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// The ray from a camera's near plane through a pixel. `worldToCamera` looks down -Z (GL), `pixelRect`
    /// is the camera's viewport in pixels with the origin bottom-left, `screenPoint` in the same pixels.
    static Ray screenPointToRay(const Mat4& worldToCamera, const Mat4& projection, Rect pixelRect,
                                Vec2 screenPoint);

    static Vec3 gravity();
    static void setGravity(Vec3 g);
    /// Stops (or restores) contacts, triggers and character blocking between two layers.
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(int a, int b);
    /// Pushes moved transforms and changed fields into the world now.
    static void syncTransforms();
};

}  // namespace hn
