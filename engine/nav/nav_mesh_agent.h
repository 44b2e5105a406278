#pragma once
// A character that walks the navmesh: give it a destination and it plans a path, steers round other agents,
// brakes to a halt within its stopping distance, and moves and turns its object each frame (step 8).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/nav/nav_crowd.h"

namespace hn {

class NavModule;
template <class T>
class Reflect;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;             ///< m/s
    float angularSpeed = 120.0f;    ///< deg/s, turning towards the direction of travel
    float acceleration = 8.0f;      ///< m/s^2, speeding up and braking
    float stoppingDistance = 0.0f;  ///< m, halts this far along the path from the destination
    float radius = 0.5f;            ///< m, for keeping clear of other agents
    float height = 2.0f;            ///< m
    float baseOffset = 0.0f;        ///< m, the object's pivot above the mesh surface
    bool isStopped = false;         ///< stands still, keeping its destination
    bool updatePosition = true;     ///< moves the object each frame
    bool updateRotation = true;     ///< turns the object towards its velocity

    /// Plans a path to the mesh point nearest `target`. False (keeping any current destination) when the
    /// target is off the mesh or unreachable, or the agent is disabled or off the mesh.
    bool setDestination(Vec3 target);
    /// The destination on the mesh; the agent's own position when it has none.
    Vec3 destination() const;
    /// m/s.
    Vec3 velocity() const;
    /// Overrides the velocity now; a stopped agent given zero stands at once instead of braking.
    void setVelocity(Vec3 v);
    /// m along the path to the destination; 0 without one.
    float remainingDistance() const;
    /// Has a destination it has not reached yet.
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const;
    /// Moves agent and object to the mesh point nearest `position`, dropping the destination. False when
    /// `position` is off the mesh.
    bool warp(Vec3 position);
    /// Drops the destination; the agent brakes to a halt.
    void resetPath();

    void onEnable() override;
    void onDisable() override;
    static void reflect(Reflect<NavMeshAgent>& r);

    // --- engine bookkeeping (the nav module) ---
    NavAgentParams crowdParams() const;
    NavModule* module_ = nullptr;  ///< set while enabled
    int crowdId_ = -1;             ///< -1 while not on a crowd
    NavAgentParams pushedParams_;  ///< what the crowd was last told
    bool pushedStopped_ = false;
    bool wantsDestination_ = false;  ///< re-planned when the mesh is baked again
    Vec3 wantedDestination_;
    Vec3 placedAt_;  ///< object position written last frame, world m
};

}  // namespace hn
