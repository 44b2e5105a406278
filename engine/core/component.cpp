/*
 * Connects a component to the object it sits on and to the current Engine, which does the actual
 * routine work. Without an engine, starting a routine returns 0, the queries return false and the
 * stop calls do nothing. beginWait records in a routine's promise what it is waiting for.
 */
#include "engine/core/component.h"

#include <cstdio>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_names.h"

namespace hn {

// object_ must be set before this, tag or name is called; none of them checks it.
Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::tag() const { return object_->tag(); }
const std::string& Component::name() const { return object_->name(); }

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    // Stored before the engine is told, so the callback already sees the new value.
    enabled_ = e;
    if (Engine* eng = Engine::current(); eng && object_) eng->componentEnabledChanged(this);
}

const std::string& Component::typeName() const { return TypeNames::nameOf(typeid(*this)); }

RoutineId Component::startRoutine(Routine r) {
    Engine* e = Engine::current();
    if (!e) return 0;
    return e->startRoutine(this, std::move(r));
}
void Component::stopRoutine(RoutineId id) {
    if (Engine* e = Engine::current()) e->stopRoutine(this, id);
}
void Component::stopAllRoutines() {
    if (Engine* e = Engine::current()) e->stopAllRoutines(this);
}
bool Component::isRoutineRunning(RoutineId id) const {
    Engine* e = Engine::current();
    return e && e->isRoutineRunning(id);
}
bool Component::hasRunningRoutines() const {
    Engine* e = Engine::current();
    return e && e->hasRunningRoutines(this);
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to learn its type. It is logged and goes no further, so
        // it does not reach whoever resumed the routine.
        throw;
    } catch (const std::exception& ex) {
        Log::error(std::string("routine threw: ") + ex.what());
    } catch (...) {
        Log::error("routine threw");
    }
}

namespace detail {
// At time 10, a Scaled wait of 0.5 gets the deadline 10.5. Kinds other than the two timed ones
// leave the deadline untouched.
void beginWait(Routine::promise_type& p, WaitKind kind, double seconds) {
    const TimeState& t = Time::state();
    p.wait.kind = kind;
    p.wait.frame = t.frameCount;
    p.wait.predicate = nullptr;
    if (kind == WaitKind::Scaled)
        p.wait.deadline = t.time + seconds;
    else if (kind == WaitKind::Unscaled)
        p.wait.deadline = t.unscaledTime + seconds;
}
}  // namespace detail

}  // namespace hn
