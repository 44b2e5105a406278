#pragma once
// Agents walking a NavMesh (DetourCrowd underneath): destinations, steering, local avoidance, arrival.

#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"

namespace hn {

/// How one agent moves.
struct NavAgentParams {
    float radius = 0.5f;            ///< m, for avoiding other agents (walls keep the mesh's radius)
    float height = 2.0f;            ///< m
    float speed = 3.5f;             ///< m/s, top speed along the path
    float acceleration = 8.0f;      ///< m/s^2, both speeding up and braking
    float stoppingDistance = 0.0f;  ///< m, the agent halts this far (along the path) from its destination
    float angularSpeed = 120.0f;    ///< deg/s, how fast the owner turns towards the velocity (not used here)
    bool operator==(const NavAgentParams&) const = default;
};

/// A set of agents on one mesh. Agent ids are small integers, stable for the agent's life; a removed
/// agent's id is given to the next agent added. Calls with an unknown id do nothing and read as zero.
/// Paths are planned when the destination is set, so a reachable destination has its path at once.
class NavCrowd {
public:
    /// Agents on `mesh` (which stays alive as long as the crowd does), at most `maxAgents` at a time.
    explicit NavCrowd(const NavMesh& mesh, int maxAgents = 128);
    ~NavCrowd();
    NavCrowd(NavCrowd&&) noexcept;
    NavCrowd& operator=(NavCrowd&&) noexcept;
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// False when the mesh was invalid; such a crowd takes no agents.
    bool valid() const;

    /// Adds an agent at the mesh point nearest `position`; returns its id, or -1 when the crowd is full.
    /// An agent placed off the mesh stays where it is (isOnNavMesh false) until warped onto it.
    int addAgent(Vec3 position, const NavAgentParams& params = {});
    void removeAgent(int id);
    bool contains(int id) const;
    int agentCount() const;

    /// Heads for the mesh point nearest `target`. Returns false, changing nothing, when the target is off
    /// the mesh or cannot be reached from where the agent stands. A stopped agent keeps standing.
    bool setDestination(int id, Vec3 target);
    /// The destination on the mesh, if the agent has one.
    std::optional<Vec3> destination(int id) const;
    /// Forgets the destination; the agent brakes to a halt.
    void resetPath(int id);
    /// A stopped agent brakes and stands, keeping its destination; un-stopping walks on towards it.
    void setStopped(int id, bool stopped);
    bool isStopped(int id) const;
    /// Moves the agent to the mesh point nearest `position` at once, clearing its destination and velocity.
    /// Returns false (and leaves the agent alone) when `position` is off the mesh.
    bool warp(int id, Vec3 position);

    const NavAgentParams& params(int id) const;
    void setParams(int id, const NavAgentParams& params);
    void setSpeed(int id, float metresPerSecond);
    void setAcceleration(int id, float metresPerSecondSq);
    void setStoppingDistance(int id, float metres);
    void setAngularSpeed(int id, float degreesPerSecond);

    /// Advances every agent by `dt` seconds (nothing happens for dt <= 0).
    void update(float dt);

    /// Position on the mesh surface, m.
    Vec3 position(int id) const;
    /// Current velocity, m/s.
    Vec3 velocity(int id) const;
    /// Overrides the velocity now (a zero velocity halts the agent at once instead of braking).
    void setVelocity(int id, Vec3 v);
    /// Distance (m) along the path to the destination; 0 without one.
    float remainingDistance(int id) const;
    /// True while the agent has a destination it has not yet reached.
    bool hasPath(int id) const;
    /// True while a long path is still being planned over several updates.
    bool pathPending(int id) const;
    /// True when the agent stands on the mesh.
    bool isOnNavMesh(int id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hn
