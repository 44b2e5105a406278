/*
 * Forwards a component's movement requests to its agent in the nav module's crowd. Calls reach the
 * crowd only while the component holds both a module and a crowd id; otherwise getters give
 * neutral values and commands report failure or change local state alone. The requested
 * destination is also remembered here, apart from the crowd's own copy, so it can outlast a
 * particular crowd.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_module.h"
#include "engine/scene/reflect.h"

namespace hn {

void NavMeshAgent::reflect(Reflect<NavMeshAgent>& r) {
    r.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("isStopped", &NavMeshAgent::isStopped)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .method("resetPath", &NavMeshAgent::resetPath);
}

NavAgentParams NavMeshAgent::crowdParams() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.stoppingDistance = stoppingDistance;
    p.angularSpeed = angularSpeed;
    return p;
}

// Without a current engine `module_` stays null, and the other methods fall back as if the agent
// were disabled.
void NavMeshAgent::onEnable() {
    if (Engine* e = Engine::current()) {
        module_ = &e->module<NavModule>();
        module_->add(this);
    }
}

void NavMeshAgent::onDisable() {
    if (module_) module_->remove(this);
    module_ = nullptr;
    wantsDestination_ = false;  // an agent switched back on starts afresh where its object stands
}

bool NavMeshAgent::setDestination(Vec3 target) {
    if (!module_) return false;
    module_->ensureBuilt();
    // Tested after ensureBuilt rather than before, so an id that changes during that call is the
    // one that counts.
    if (crowdId_ < 0) return false;
    module_->syncIn(*this);  // so fields set just before (isStopped, speed) apply to this plan
    if (!module_->crowd().setDestination(crowdId_, target)) return false;
    // Recorded only once the crowd has accepted the target, so a refused one leaves the earlier
    // wish in place. The raw target is kept instead of the snapped point, which belongs to the
    // present mesh.
    wantsDestination_ = true;
    wantedDestination_ = target;
    return true;
}

Vec3 NavMeshAgent::destination() const {
    if (module_ && crowdId_ >= 0)
        if (auto d = module_->crowd().destination(crowdId_)) return *d;
    return transform().position();
}

Vec3 NavMeshAgent::velocity() const {
    return module_ && crowdId_ >= 0 ? module_->crowd().velocity(crowdId_) : Vec3{};
}

void NavMeshAgent::setVelocity(Vec3 v) {
    if (module_ && crowdId_ >= 0) module_->crowd().setVelocity(crowdId_, v);
}

float NavMeshAgent::remainingDistance() const {
    return module_ && crowdId_ >= 0 ? module_->crowd().remainingDistance(crowdId_) : 0.0f;
}

bool NavMeshAgent::hasPath() const { return module_ && crowdId_ >= 0 && module_->crowd().hasPath(crowdId_); }

bool NavMeshAgent::pathPending() const {
    return module_ && crowdId_ >= 0 && module_->crowd().pathPending(crowdId_);
}

bool NavMeshAgent::isOnNavMesh() const {
    return module_ && crowdId_ >= 0 && module_->crowd().isOnNavMesh(crowdId_);
}

bool NavMeshAgent::warp(Vec3 position) {
    if (!module_) return false;
    module_->ensureBuilt();
    if (crowdId_ < 0 || !module_->crowd().warp(crowdId_, position)) return false;
    wantsDestination_ = false;
    // Reads the position back from the crowd because warp snaps it to the mesh. A surface at
    // height 2 with baseOffset 1 puts the pivot at 3.
    transform().setPosition(module_->crowd().position(crowdId_) + Vec3::up() * baseOffset);
    // Kept in step with the move just made, and read back from the transform so that the record
    // equals what it reports.
    placedAt_ = transform().position();
    return true;
}

void NavMeshAgent::resetPath() {
    // Cleared even without a crowd agent, otherwise a later bake could bring the dropped
    // destination back.
    wantsDestination_ = false;
    if (module_ && crowdId_ >= 0) module_->crowd().resetPath(crowdId_);
}

}  // namespace hn
