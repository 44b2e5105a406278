// Physics costs: one step of a busy world, and batches of ray casts.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace hn {
namespace {

// half holds half extents, so {10, 0.5, 10} is a 20 x 1 x 20 slab. The body kind stays at its
// default here; the moving bodies set BodyKind::Rigid themselves.
BodyId addBox(PhysicsWorld& w, Vec3 pos, Vec3 half, bool trigger = false) {
    BodyDesc d;
    d.shape = ShapeDesc::box(half);
    d.position = pos;
    d.isTrigger = trigger;
    d.friction = 0;
    d.restitution = 1;
    return w.addBody(d);
}

/// A closed 20 m room with 20 trigger volumes and `bodies` balls and crates bouncing around without
/// friction or gravity, so nothing ever sleeps and the triggers keep seeing traffic.
void buildRoom(PhysicsWorld& w, int bodies, std::mt19937& rng) {
    // Each slab's centre lies half a thickness outside the room, which puts the inner faces at y =
    // 0 and 10 and at x, z = -10 and 10.
    addBox(w, {0, -0.5f, 0}, {10, 0.5f, 10});
    addBox(w, {0, 10.5f, 0}, {10, 0.5f, 10});
    addBox(w, {-10.5f, 5, 0}, {0.5f, 5, 10});
    addBox(w, {10.5f, 5, 0}, {0.5f, 5, 10});
    addBox(w, {0, 5, -10.5f}, {10, 5, 0.5f});
    addBox(w, {0, 5, 10.5f}, {10, 5, 0.5f});
    // Centres stay 1.5 m from the side walls and 1 m from floor and ceiling, so even the trigger
    // boxes, with half extent 1, fit inside the room.
    std::uniform_real_distribution<float> pos(-8.5f, 8.5f), height(1, 9), vel(-4, 4);
    for (int i = 0; i < 20; ++i) addBox(w, {pos(rng), height(rng), pos(rng)}, {1, 1, 1}, true);
    for (int i = 0; i < bodies; ++i) {
        BodyDesc d;
        d.kind = BodyKind::Rigid;
        d.shape = i % 2 ? ShapeDesc::sphere(0.3f) : ShapeDesc::box({0.25f, 0.25f, 0.25f});
        // Values in braces are evaluated left to right, so a given seed repeats the same room from
        // run to run. Adding or reordering a draw changes every later body.
        d.position = {pos(rng), height(rng), pos(rng)};
        d.useGravity = false;
        d.angularDrag = 0;
        d.friction = 0;
        d.restitution = 1;
        BodyId b = w.addBody(d);
        w.setVelocity(b, {vel(rng), vel(rng), vel(rng)});
    }
}

void BM_StepBusyRoom(benchmark::State& state) {
    PhysicsWorld w;
    std::mt19937 rng(7);
    buildRoom(w, int(state.range(0)), rng);
    for (int i = 0; i < 10; ++i) w.step(PhysicsWorld::kFixedStep);
    size_t events = 0;
    for (auto _ : state) {
        w.step(PhysicsWorld::kFixedStep);
        events += w.contacts().size();
    }
    state.counters["events/step"] = benchmark::Counter(double(events) / double(state.iterations()));
}
BENCHMARK(BM_StepBusyRoom)->Arg(200)->Unit(benchmark::kMicrosecond);

/// A settled scene: a floor, 200 sleeping crates, 20 triggers with nothing moving through them.
void BM_StepSleepingPile(benchmark::State& state) {
    PhysicsWorld w;
    std::mt19937 rng(3);
    addBox(w, {0, -0.5f, 0}, {50, 0.5f, 50});
    std::uniform_real_distribution<float> pos(-20, 20);
    for (int i = 0; i < 20; ++i) addBox(w, {pos(rng), 5, pos(rng)}, {1, 1, 1}, true);
    for (int i = 0; i < 200; ++i) {
        BodyDesc d;
        d.kind = BodyKind::Rigid;
        d.shape = ShapeDesc::box({0.25f, 0.25f, 0.25f});
        // With half extent 0.25 the crates start exactly on the floor, whose top is at y = 0,
        // while the triggers span y 4 to 6, well above them.
        d.position = {pos(rng), 0.25f, pos(rng)};
        w.addBody(d);
    }
    for (int i = 0; i < 300; ++i) w.step(PhysicsWorld::kFixedStep);
    for (auto _ : state) w.step(PhysicsWorld::kFixedStep);
}
BENCHMARK(BM_StepSleepingPile)->Unit(benchmark::kMicrosecond);

void BM_Raycasts(benchmark::State& state) {
    PhysicsWorld w;
    std::mt19937 rng(11);
    // The world is not stepped in this benchmark, so each iteration casts the same rays against
    // the same starting layout.
    buildRoom(w, 200, rng);
    const int rays = int(state.range(0));
    std::uniform_real_distribution<float> pos(-9, 9), dir(-1, 1);
    std::vector<Vec3> origins(rays), dirs(rays);
    for (int i = 0; i < rays; ++i) {
        // Rescales a draw from -9..9 to a height of 1..9: a draw of 0 gives 1 + 9 / 2.25 = 5.
        origins[i] = {pos(rng), 1 + (pos(rng) + 9) / 2.25f, pos(rng)};
        dirs[i] = Vec3{dir(rng), dir(rng), dir(rng)};
    }
    int hits = 0;
    for (auto _ : state) {
        // 30 is the inner diagonal of the 20 x 10 x 20 room, sqrt(400 + 100 + 400).
        for (int i = 0; i < rays; ++i) hits += w.raycast(origins[i], dirs[i], 30.0f).has_value();
        benchmark::DoNotOptimize(hits);
    }
    // Lets the library report rays per second as well as the time per batch.
    state.SetItemsProcessed(int64_t(state.iterations()) * rays);
}
BENCHMARK(BM_Raycasts)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// The same busy room built from game objects: what the component layer (transform sync in and out,
/// event delivery to components) adds to a step.
void BM_EngineFrameBusyRoom(benchmark::State& state) {
    // Walls, triggers and balls all carry one of these, so delivered events have a handler to run.
    struct Counter : Component {
        int events = 0;
        void onTriggerEnter(Collider&) override { ++events; }
        void onTriggerStay(Collider&) override { ++events; }
        void onCollisionStay(const Collision&) override { ++events; }
    };
    Engine engine;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-8.5f, 8.5f), height(1, 9), vel(-4, 4);
    // Takes full sizes where addBox takes half extents: {20, 1, 20} here is the same slab as {10,
    // 0.5, 10} there.
    auto wall = [&](Vec3 p, Vec3 size, bool trigger) {
        GameObject* o = engine.createObject("Wall");
        o->transform().setPosition(p);
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        o->addComponent<Counter>();
    };
    wall({0, -0.5f, 0}, {20, 1, 20}, false);
    wall({0, 10.5f, 0}, {20, 1, 20}, false);
    wall({-10.5f, 5, 0}, {1, 10, 20}, false);
    wall({10.5f, 5, 0}, {1, 10, 20}, false);
    wall({0, 5, -10.5f}, {20, 10, 1}, false);
    wall({0, 5, 10.5f}, {20, 10, 1}, false);
    // The seed, the distributions and the order of draws match buildRoom, so triggers and bodies
    // get the same starting positions and velocities as in BM_StepBusyRoom. The bodies here are
    // all balls, though, where that one alternates crates and balls.
    for (int i = 0; i < 20; ++i) wall({pos(rng), height(rng), pos(rng)}, {2, 2, 2}, true);
    for (int i = 0; i < int(state.range(0)); ++i) {
        GameObject* o = engine.createObject("Ball");
        o->transform().setPosition({pos(rng), height(rng), pos(rng)});
        o->addComponent<SphereCollider>()->radius = 0.3f;
        auto* rb = o->addComponent<Rigidbody>();
        rb->useGravity = false;
        rb->angularDrag = 0;
        o->addComponent<Counter>();
        rb->setVelocity({vel(rng), vel(rng), vel(rng)});
    }
    for (int i = 0; i < 10; ++i) engine.frame(PhysicsWorld::kFixedStep);
    for (auto _ : state) engine.frame(PhysicsWorld::kFixedStep);
}
BENCHMARK(BM_EngineFrameBusyRoom)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hn

BENCHMARK_MAIN();
