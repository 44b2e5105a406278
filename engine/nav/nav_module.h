#pragma once
// The navigation service of an engine: bakes the scene's navmesh when a scene loads, keeps the enabled
// NavMeshAgents on one crowd, and at frame step 8 moves them and their objects. Navigation runs on scaled
// time, so a time scale of 0 freezes every agent.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_settings.h"

namespace hn {

class NavMeshAgent;

class NavModule : public EngineModule {
public:
    /// Adds an engine's static walkable triangles (world space) to a bake; the physics layer registers
    /// one for colliders marked walkable. Called for every bake, in registration order.
    using GeometrySource = std::function<void(Engine&, NavGeometry&)>;
    /// Registers a source for every engine; returns an id for removeGeometrySource.
    static int addGeometrySource(GeometrySource source);
    static void removeGeometrySource(int id);

    NavModule();
    ~NavModule() override;

    /// Bake settings; they apply from the next bake (the next scene load, or rebuild()).
    void setSettings(const NavMeshSettings& settings) { settings_ = settings; }
    const NavMeshSettings& settings() const { return settings_; }
    /// Bakes again now from every source and puts each agent back where its object stands.
    void rebuild();
    /// The current scene's navmesh, for path and nearest-point queries (baked on first use).
    const NavMesh& mesh();
    /// The crowd the agents walk on (baked on first use).
    NavCrowd& crowd();

    void sceneLoaded() override;
    void advance(float dt, float unscaledDt) override;

    // --- registration and plumbing (NavMeshAgent) ---
    void add(NavMeshAgent* agent);
    void remove(NavMeshAgent* agent);
    /// Bakes if the scene changed since the last bake.
    void ensureBuilt();
    /// Pushes the agent's fields (speed, stopped, ...) and any move of its object into the crowd.
    void syncIn(NavMeshAgent& agent);
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

private:
    void seat(NavMeshAgent& agent);
    void syncOut(NavMeshAgent& agent, float dt);
    void makeCrowd(int capacity);

    Engine* owner_;  // the engine that made the module (the current one at the time)
    NavMeshSettings settings_;
    NavMesh mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    int capacity_ = 64;
    bool dirty_ = true;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace hn
