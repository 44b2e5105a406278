#include "engine/nav/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nav/nav_internal.h"

namespace hn {

using detail::DtVec;
using detail::fromDt;
using detail::toDt;

namespace {

// An agent closer than this to where it should stop counts as there; it is then slid the last few
// centimetres, because Detour's own slow-down near the goal only ever approaches it.
constexpr float kArriveTolerance = 0.05f;  // m
// How far an arrived agent may be pushed past its stopping point before it walks back.
constexpr float kResumeSlack = 0.3f;  // m
// dtCrowd's corridor holds this many polygons; longer paths go through its own planner.
constexpr int kCorridorPolys = 256;

bool movingTowardsTarget(const dtCrowdAgent& ag) { return ag.targetState == DT_CROWDAGENT_TARGET_VALID; }

bool planning(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

struct NavCrowd::Impl {
    struct Agent {
        bool used = false;
        int slot = -1;  // index in dtCrowd; changes on warp, the public id does not
        NavAgentParams params;
        bool stopped = false;
        bool hasDestination = false;
        bool arrived = false;
        Vec3 destination;
        dtPolyRef destinationRef = 0;
    };

    std::shared_ptr<detail::NavMeshData> mesh;
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;  // ours, so planning never disturbs the crowd's own searches
    std::vector<Agent> agents;
    int count = 0;
    int capacity = 0;
    // Search scratch; read-only queries (remaining distance) plan into it too.
    mutable std::vector<dtPolyRef> path = std::vector<dtPolyRef>(detail::kMaxPathPolys);

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }

    Agent* find(int id) {
        if (id < 0 || id >= static_cast<int>(agents.size()) || !agents[id].used) return nullptr;
        return &agents[id];
    }
    dtCrowdAgent& dt(const Agent& a) const { return *crowd->getEditableAgent(a.slot); }

    dtCrowdAgentParams toDetour(const NavAgentParams& p) const {
        dtCrowdAgentParams d{};
        d.radius = std::max(p.radius, 0.01f);
        d.height = std::max(p.height, 0.01f);
        d.maxSpeed = std::max(p.speed, 0.0f);
        d.maxAcceleration = std::max(p.acceleration, 0.0f);
        d.collisionQueryRange = d.radius * 12.0f;
        d.pathOptimizationRange = d.radius * 30.0f;
        d.separationWeight = 0.0f;
        d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                        DT_CROWD_OPTIMIZE_TOPO;
        d.obstacleAvoidanceType = 0;
        d.queryFilterType = 0;
        return d;
    }

    void setMaxSpeed(Agent& a, float maxSpeed) {
        dtCrowdAgent& ag = dt(a);
        if (ag.params.maxSpeed == maxSpeed) return;
        dtCrowdAgentParams p = ag.params;
        p.maxSpeed = maxSpeed;
        crowd->updateAgentParameters(a.slot, &p);
    }

    // Idle agents hold a zero-velocity request, so they brake at their own acceleration (older DetourCrowd
    // releases leave the last desired velocity in place after a plain reset, and the agent drifts on).
    void halt(Agent& a) {
        const float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(a.slot, zero);
        setMaxSpeed(a, std::max(a.params.speed, 0.0f));
    }

    bool snap(Vec3 p, dtPolyRef* ref, DtVec* nearest) const {
        const DtVec c = toDt(p);
        *ref = 0;
        query->findNearestPoly(c.data(), detail::snapExtents().data(), &mesh->filter, ref, nearest->data());
        return *ref != 0;
    }

    // Plans from where the agent stands to its destination and hands the path to the crowd. False when
    // the destination is not connected to the agent's polygon.
    bool plan(Agent& a) {
        dtCrowdAgent& ag = dt(a);
        if (ag.state != DT_CROWDAGENT_STATE_WALKING) return false;
        const DtVec target = toDt(a.destination);
        int n = 0;
        const dtStatus status =
            query->findPath(ag.corridor.getFirstPoly(), a.destinationRef, ag.npos, target.data(),
                            &mesh->filter, path.data(), &n, detail::kMaxPathPolys);
        if (dtStatusFailed(status) || n == 0) return false;
        // Running out of search nodes also gives a partial result, but says nothing about connectivity.
        if ((status & DT_PARTIAL_RESULT) && !(status & DT_OUT_OF_NODES)) return false;
        if (path[n - 1] == a.destinationRef && n <= kCorridorPolys) {
            // The same hand-over dtCrowd does when its own planner finishes, done now so the path (and
            // the remaining distance) exists as soon as the destination is set.
            ag.corridor.setCorridor(target.data(), path.data(), n);
            ag.boundary.reset();
            ag.partial = false;
            ag.targetRef = a.destinationRef;
            dtVcopy(ag.targetPos, target.data());
            ag.targetPathqRef = DT_PATHQ_INVALID;
            ag.targetReplan = false;
            ag.targetReplanTime = 0;
            ag.targetState = DT_CROWDAGENT_TARGET_VALID;
        } else {
            crowd->requestMoveTarget(a.slot, a.destinationRef, target.data());
        }
        a.arrived = false;
        setMaxSpeed(a, std::max(a.params.speed, 0.0f));
        return true;
    }

    // Distance along the agent's corridor to its destination, while it follows one.
    float corridorDistance(const Agent& a) const {
        dtCrowdAgent& ag = dt(a);
        const float along = detail::straightPathLength(*query, ag.corridor.getPos(), ag.corridor.getTarget(),
                                                       ag.corridor.getPath(), ag.corridor.getPathCount());
        if (along < 0) return distance(fromDt(ag.npos), a.destination);
        // A corridor still being planned may end short of the destination.
        return along + distance(fromDt(ag.corridor.getTarget()), a.destination);
    }

    // Distance along a fresh path, for agents that are standing (their corridor is not kept).
    float plannedDistance(const Agent& a) const {
        dtCrowdAgent& ag = dt(a);
        const DtVec target = toDt(a.destination);
        int n = 0;
        const dtStatus status =
            query->findPath(ag.corridor.getFirstPoly(), a.destinationRef, ag.npos, target.data(),
                            &mesh->filter, path.data(), &n, detail::kMaxPathPolys);
        if (!dtStatusFailed(status) && n > 0) {
            const float along = detail::straightPathLength(*query, ag.npos, target.data(), path.data(), n);
            if (along >= 0) return along;
        }
        return distance(fromDt(ag.npos), a.destination);
    }

    // Halts the agent at its stopping point; `remaining` is its path distance to the destination.
    void arrive(Agent& a, float remaining) {
        dtCrowdAgent& ag = dt(a);
        const float excess = remaining - std::max(a.params.stoppingDistance, 0.0f);
        if (excess > 0) {
            // Slide the last few centimetres along the path so remaining <= stopping distance holds.
            float corners[DT_CROWDAGENT_MAX_CORNERS * 3];
            unsigned char flags[DT_CROWDAGENT_MAX_CORNERS];
            dtPolyRef refs[DT_CROWDAGENT_MAX_CORNERS];
            const int n = ag.corridor.findCorners(corners, flags, refs, DT_CROWDAGENT_MAX_CORNERS, query,
                                                  &mesh->filter);
            Vec3 p = fromDt(ag.npos);
            float left = excess;
            for (int i = 0; i < n && left > 0; ++i) {
                const Vec3 c = fromDt(&corners[i * 3]);
                const float d = distance(p, c);
                p = moveTowards(p, c, left);
                left -= d;
            }
            const DtVec to = toDt(p);
            ag.corridor.movePosition(to.data(), query, &mesh->filter);
            dtVcopy(ag.npos, ag.corridor.getPos());
            dtVset(ag.vel, 0, 0, 0);
            dtVset(ag.dvel, 0, 0, 0);
            dtVset(ag.nvel, 0, 0, 0);
        }
        a.arrived = true;
        halt(a);
    }

    // Per-step arrival and braking for an agent walking to its destination.
    void steer(Agent& a, float step) {
        dtCrowdAgent& ag = dt(a);
        const float stop = std::max(a.params.stoppingDistance, 0.0f);
        const float speed = std::max(a.params.speed, 0.0f);
        const float accel = std::max(a.params.acceleration, 0.0f);
        // Path distance is at least the straight-line one, so far-off agents skip the path walk.
        const float brakeWindow = stop + kArriveTolerance + speed * step + 0.5f +
                                  (accel > 0 ? speed * speed / (2.0f * accel) : 0.0f);
        if (distance(fromDt(ag.npos), a.destination) > brakeWindow) {
            setMaxSpeed(a, speed);
            return;
        }
        const float remaining = corridorDistance(a);
        if (remaining <= std::max(stop, kArriveTolerance)) {
            arrive(a, remaining);
            return;
        }
        // Brake so the agent comes to rest at its stopping point rather than sailing past it.
        const float brake = accel > 0 ? std::sqrt(2.0f * accel * (remaining - stop)) : speed;
        setMaxSpeed(a, std::min(speed, brake));
    }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents) : impl_(std::make_unique<Impl>()) {
    if (!mesh.valid() || maxAgents <= 0) return;
    Impl& m = *impl_;
    m.mesh = mesh.data_;
    m.capacity = maxAgents;
    m.query = dtAllocNavMeshQuery();
    m.crowd = dtAllocCrowd();
    const float maxRadius = std::max(1.0f, mesh.settings().agentRadius * 2.0f);
    if (!m.query || dtStatusFailed(m.query->init(m.mesh->mesh, detail::kQueryNodes)) || !m.crowd ||
        !m.crowd->init(maxAgents, maxRadius, m.mesh->mesh)) {
        dtFreeCrowd(m.crowd);
        dtFreeNavMeshQuery(m.query);
        m.crowd = nullptr;
        m.query = nullptr;
        m.mesh.reset();
        return;
    }
    // Medium-quality velocity sampling: good enough for a handful of pursuers, cheap for a hundred.
    dtObstacleAvoidanceParams avoid = *m.crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    m.crowd->setObstacleAvoidanceParams(0, &avoid);
}

NavCrowd::~NavCrowd() = default;
NavCrowd::NavCrowd(NavCrowd&&) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&&) noexcept = default;

bool NavCrowd::valid() const { return impl_ && impl_->crowd; }

int NavCrowd::addAgent(Vec3 position, const NavAgentParams& params) {
    if (!valid() || impl_->count >= impl_->capacity) return -1;
    Impl& m = *impl_;
    dtPolyRef ref = 0;
    DtVec at = toDt(position);
    m.snap(position, &ref, &at);
    const dtCrowdAgentParams dp = m.toDetour(params);
    const int slot = m.crowd->addAgent(at.data(), &dp);
    if (slot < 0) return -1;
    if (!ref) {
        // dtCrowd leaves an agent it could not place at the origin; keep it where it was asked to be.
        dtVcopy(m.crowd->getEditableAgent(slot)->npos, at.data());
    }
    auto freeSlot =
        std::find_if(m.agents.begin(), m.agents.end(), [](const Impl::Agent& a) { return !a.used; });
    const int id = freeSlot == m.agents.end() ? static_cast<int>(m.agents.size())
                                              : static_cast<int>(freeSlot - m.agents.begin());
    if (id == static_cast<int>(m.agents.size())) m.agents.emplace_back();
    Impl::Agent& a = m.agents[id];
    a = Impl::Agent{};
    a.used = true;
    a.slot = slot;
    a.params = params;
    ++m.count;
    m.halt(a);
    return id;
}

void NavCrowd::removeAgent(int id) {
    Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    if (!a) return;
    impl_->crowd->removeAgent(a->slot);
    *a = Impl::Agent{};
    --impl_->count;
}

bool NavCrowd::contains(int id) const { return impl_ && impl_->find(id); }

int NavCrowd::agentCount() const { return impl_ ? impl_->count : 0; }

bool NavCrowd::setDestination(int id, Vec3 target) {
    Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    if (!a || impl_->dt(*a).state != DT_CROWDAGENT_STATE_WALKING) return false;
    Impl& m = *impl_;
    dtPolyRef ref = 0;
    DtVec nearest{};
    if (!m.snap(target, &ref, &nearest)) return false;

    const Impl::Agent before = *a;
    a->destination = fromDt(nearest.data());
    a->destinationRef = ref;
    if (a->stopped) {
        // Check it can be reached, then stand still until resumed.
        const bool reachable = m.plan(*a);
        if (!reachable) {
            *a = before;
            return false;
        }
        m.halt(*a);
    } else if (!m.plan(*a)) {
        *a = before;
        return false;
    }
    a->hasDestination = true;
    a->arrived = false;
    if (!a->stopped && movingTowardsTarget(m.dt(*a))) m.steer(*a, 0.0f);
    return true;
}

std::optional<Vec3> NavCrowd::destination(int id) const {
    const Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    if (!a || !a->hasDestination) return std::nullopt;
    return a->destination;
}

void NavCrowd::resetPath(int id) {
    Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    if (!a) return;
    a->hasDestination = false;
    a->arrived = false;
    impl_->halt(*a);
}

void NavCrowd::setStopped(int id, bool stopped) {
    Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    if (!a || a->stopped == stopped) return;
    a->stopped = stopped;
    if (stopped) {
        impl_->halt(*a);
    } else if (a->hasDestination && !a->arrived && !impl_->plan(*a)) {
        a->hasDestination = false;
    }
}

bool NavCrowd::isStopped(int id) const {
    const Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    return a && a->stopped;
}

bool NavCrowd::warp(int id, Vec3 position) {
    Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    if (!a) return false;
    Impl& m = *impl_;
    dtPolyRef ref = 0;
    DtVec at{};
    if (!m.snap(position, &ref, &at)) return false;
    // dtCrowd owns agent positions; re-adding is its supported way to move one.
    const dtCrowdAgentParams dp = m.dt(*a).params;
    m.crowd->removeAgent(a->slot);
    a->slot = m.crowd->addAgent(at.data(), &dp);
    a->hasDestination = false;
    a->arrived = false;
    m.halt(*a);
    return true;
}

const NavAgentParams& NavCrowd::params(int id) const {
    static const NavAgentParams kNone;
    const Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    return a ? a->params : kNone;
}

void NavCrowd::setParams(int id, const NavAgentParams& params) {
    Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    if (!a) return;
    a->params = params;
    dtCrowdAgentParams dp = impl_->toDetour(params);
    // Keep any braking in force; the next update recomputes it from the new values.
    dp.maxSpeed = std::min(dp.maxSpeed, impl_->dt(*a).params.maxSpeed);
    impl_->crowd->updateAgentParameters(a->slot, &dp);
}

void NavCrowd::setSpeed(int id, float metresPerSecond) {
    NavAgentParams p = params(id);
    p.speed = metresPerSecond;
    setParams(id, p);
}

void NavCrowd::setAcceleration(int id, float metresPerSecondSq) {
    NavAgentParams p = params(id);
    p.acceleration = metresPerSecondSq;
    setParams(id, p);
}

void NavCrowd::setStoppingDistance(int id, float metres) {
    NavAgentParams p = params(id);
    p.stoppingDistance = metres;
    setParams(id, p);
}

void NavCrowd::setAngularSpeed(int id, float degreesPerSecond) {
    Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    if (a) a->params.angularSpeed = degreesPerSecond;
}

void NavCrowd::update(float dt) {
    if (!valid() || !(dt > 0)) return;
    Impl& m = *impl_;
    m.crowd->update(dt, nullptr);
    for (Impl::Agent& a : m.agents) {
        if (!a.used || !a.hasDestination || a.stopped) continue;
        dtCrowdAgent& ag = m.dt(a);
        if (ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (a.arrived) {
            // Shoved well past the stopping point by other agents: walk back.
            const float reach = std::max(a.params.stoppingDistance, kArriveTolerance) + kResumeSlack;
            if (distance(fromDt(ag.npos), a.destination) > reach && !m.plan(a)) a.hasDestination = false;
            continue;
        }
        if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED || ag.targetState == DT_CROWDAGENT_TARGET_NONE) {
            a.hasDestination = false;
            m.halt(a);
            continue;
        }
        if (movingTowardsTarget(ag)) m.steer(a, dt);
    }
}

Vec3 NavCrowd::position(int id) const {
    const Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    return a ? fromDt(impl_->dt(*a).npos) : Vec3{};
}

Vec3 NavCrowd::velocity(int id) const {
    const Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    return a ? fromDt(impl_->dt(*a).vel) : Vec3{};
}

void NavCrowd::setVelocity(int id, Vec3 v) {
    Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    if (!a) return;
    auto& ag = impl_->dt(*a);
    const DtVec d = toDt(v);
    dtVcopy(ag.vel, d.data());
    dtVcopy(ag.dvel, d.data());
    dtVcopy(ag.nvel, d.data());
}

float NavCrowd::remainingDistance(int id) const {
    const Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    if (!a || !a->hasDestination) return 0.0f;
    const dtCrowdAgent& ag = impl_->dt(*a);
    if (!a->stopped && !a->arrived && (movingTowardsTarget(ag) || planning(ag)))
        return impl_->corridorDistance(*a);
    return impl_->plannedDistance(*a);
}

bool NavCrowd::hasPath(int id) const {
    const Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    return a && a->hasDestination && !a->arrived && !pathPending(id);
}

bool NavCrowd::pathPending(int id) const {
    const Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    return a && a->hasDestination && !a->stopped && !a->arrived && planning(impl_->dt(*a));
}

bool NavCrowd::isOnNavMesh(int id) const {
    const Impl::Agent* a = impl_ ? impl_->find(id) : nullptr;
    return a && impl_->dt(*a).state != DT_CROWDAGENT_STATE_INVALID;
}

}  // namespace hn
