/*
 * Geometry sources fill a NavGeometry, which is baked into mesh_, and a crowd is then built on
 * that mesh with the registered agents seated in it. Baking is lazy: dirty_ marks it as due and
 * ensureBuilt does it. Each frame, advance pushes agent fields and object moves into the crowd,
 * steps it once, then writes positions and headings back. A crowdId_ of -1 means an agent has no
 * seat, and the sync steps skip it.
 */
#include "engine/nav/nav_module.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_builder.h"

namespace hn {

namespace {

struct SourceEntry {
    int id;
    NavModule::GeometrySource fn;
};
// Built on first call, so sources can be registered during static initialisation in whatever order
// it runs.
std::vector<SourceEntry>& sources() {
    static std::vector<SourceEntry> s;
    return s;
}

// Below this speed (m/s) an agent keeps its heading rather than spinning on the spot.
constexpr float kTurnSpeed = 0.1f;
// An object further than this (m) from where the agent last put it was moved by game code.
constexpr float kMovedThreshold = 1e-3f;

}  // namespace

int NavModule::addGeometrySource(GeometrySource source) {
    // Ids start at 1 and are not reused, so removing a stale id does nothing.
    static int next = 0;
    sources().push_back({++next, std::move(source)});
    return next;
}

void NavModule::removeGeometrySource(int id) {
    std::erase_if(sources(), [id](const SourceEntry& e) { return e.id == id; });
}

NavModule::NavModule() : owner_(Engine::current()) {}

NavModule::~NavModule() {
    // Agents can outlive the module, so their pointer back to it is cleared.
    for (NavMeshAgent* a : agents_) {
        a->module_ = nullptr;
        a->crowdId_ = -1;
    }
}

void NavModule::rebuild() {
    dirty_ = true;
    ensureBuilt();
}

const NavMesh& NavModule::mesh() {
    ensureBuilt();
    return mesh_;
}

NavCrowd& NavModule::crowd() {
    ensureBuilt();
    return *crowd_;
}

void NavModule::sceneLoaded() {
    // Agents enabled during the load may already have baked an early mesh; the finished scene wins.
    rebuild();
}

void NavModule::ensureBuilt() {
    if (!dirty_) return;
    // Cleared before the sources run, so one that asks for a bake again does not recurse.
    dirty_ = false;
    NavGeometry geometry;
    // Iterates a copy, so a source may add or remove sources while it runs.
    if (Engine* e = owner_ ? owner_ : Engine::current())
        for (const SourceEntry& s : std::vector<SourceEntry>(sources())) s.fn(*e, geometry);
    // Empty geometry leaves an invalid mesh, yet a crowd is still made, because crowd() and
    // advance dereference it.
    mesh_ = NavMesh();
    if (!geometry.empty()) {
        std::string error;
        mesh_ = NavMeshBuilder::buildCached(geometry, settings_, &error);
        if (!mesh_.valid()) Log::warning("navmesh: " + error);
    }
    makeCrowd(capacity_);
}

// Doubles until every agent fits: 150 agents starting from 64 give 256.
void NavModule::makeCrowd(int capacity) {
    while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
    capacity_ = capacity;
    crowd_ = std::make_unique<NavCrowd>(mesh_, capacity_);
    // Old ids belong to the replaced crowd, so all are dropped before anyone is seated.
    for (NavMeshAgent* a : agents_) a->crowdId_ = -1;
    for (NavMeshAgent* a : agents_) seat(*a);
}

void NavModule::seat(NavMeshAgent& a) {
    a.crowdId_ = -1;
    a.placedAt_ = a.transform().position();
    if (!crowd_ || !crowd_->valid()) return;
    // With 64 seats taken, a 65th agent makes a crowd of 128 and everyone is seated again.
    if (crowd_->agentCount() >= capacity_) {
        makeCrowd(capacity_ * 2);  // seats everyone, this agent included
        return;
    }
    const NavAgentParams params = a.crowdParams();
    // The crowd tracks the point baseOffset below the object; syncOut adds the offset back.
    const int id = crowd_->addAgent(a.placedAt_ - Vec3::up() * a.baseOffset, params);
    if (id < 0) return;
    a.crowdId_ = id;
    a.pushedParams_ = params;
    a.pushedStopped_ = a.isStopped;
    crowd_->setStopped(id, a.isStopped);
    if (a.wantsDestination_ && !crowd_->setDestination(id, a.wantedDestination_)) a.wantsDestination_ = false;
}

void NavModule::add(NavMeshAgent* agent) {
    agents_.push_back(agent);
    agent->crowdId_ = -1;
    // While a bake is due, seating waits for makeCrowd.
    if (!dirty_) seat(*agent);
}

void NavModule::remove(NavMeshAgent* agent) {
    if (crowd_ && agent->crowdId_ >= 0) crowd_->removeAgent(agent->crowdId_);
    agent->crowdId_ = -1;
    std::erase(agents_, agent);
}

void NavModule::syncIn(NavMeshAgent& a) {
    if (a.crowdId_ < 0) return;
    const NavAgentParams params = a.crowdParams();
    if (!(params == a.pushedParams_)) {
        crowd_->setParams(a.crowdId_, params);
        a.pushedParams_ = params;
    }
    if (a.isStopped != a.pushedStopped_) {
        crowd_->setStopped(a.crowdId_, a.isStopped);
        a.pushedStopped_ = a.isStopped;
    }
    if (!a.updatePosition) return;
    const Vec3 now = a.transform().position();
    // Measured from the last synced position; smaller nudges are overwritten by syncOut.
    if (distance(now, a.placedAt_) <= kMovedThreshold) return;
    // Game code moved the object: the agent follows it there and carries on to its destination.
    if (crowd_->warp(a.crowdId_, now - Vec3::up() * a.baseOffset) && a.wantsDestination_ &&
        !crowd_->setDestination(a.crowdId_, a.wantedDestination_))
        a.wantsDestination_ = false;
    a.placedAt_ = now;
}

void NavModule::syncOut(NavMeshAgent& a, float dt) {
    if (a.crowdId_ < 0) return;
    // Once the crowd drops a destination, forget it, or the next reseat would request it again.
    if (a.wantsDestination_ && !crowd_->destination(a.crowdId_)) a.wantsDestination_ = false;
    Transform& t = a.transform();
    if (a.updatePosition) {
        t.setPosition(crowd_->position(a.crowdId_) + Vec3::up() * a.baseOffset);
        // Read back from the transform, so rounding there is not mistaken for a move by game code.
        a.placedAt_ = t.position();
    }
    if (a.updateRotation) {
        Vec3 v = crowd_->velocity(a.crowdId_);
        v.y = 0;
        if (v.length() > kTurnSpeed)
            t.setRotation(
                rotateTowards(t.rotation(), Quat::lookRotation(v.normalized()), a.angularSpeed * dt));
    }
}

void NavModule::advance(float dt, float /*unscaledDt*/) {
    ensureBuilt();
    // Also rejects NaN; a due bake has already run even when time is frozen.
    if (!(dt > 0)) return;
    for (NavMeshAgent* a : agents_) syncIn(*a);
    crowd_->update(dt);
    for (NavMeshAgent* a : agents_) syncOut(*a, dt);
}

}  // namespace hn
