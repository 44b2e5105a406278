/*
 * Keeps the physics world and the components in step with each other. Each fixed step pushes
 * changed fields and transforms into the world, advances it, writes simulated poses back and then
 * delivers contact events. A rigid body is simulated either as its primary collider's body or,
 * when it has none, as a shapeless body of its own; its other colliders are separate kinematic
 * bodies. byBody_ leads from a world body to its collider, and pairs_ remembers which colliders
 * touch, so the two must follow every body that comes or goes.
 */
#include "engine/physics/physics_module.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

namespace hn {

namespace {

uint64_t pairKey(BodyId a, BodyId b) {
    // Sorting gives (7, 3) and (3, 7) the same key, with 3 in the high half and 7 in the low half.
    // The ids must fit in 32 bits, or the halves would mix.
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

// Ignores rounding noise in the computed scale, so that a plain move does not make syncCollider()
// rescale the shape.
bool sameScale(Vec3 a, Vec3 b) {
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

/// The rigid body a collider should belong to: the nearest one at or above it; none for a controller.
Rigidbody* wantedRigidbody(const Collider& c) {
    if (dynamic_cast<const CharacterController*>(&c)) return nullptr;
    Rigidbody* r = c.gameObject().getComponentInParent<Rigidbody>();
    // A rigid body without module_ is not registered and cannot own colliders. removeRigidbody()
    // relies on this when it clears module_ before rebuilding its colliders.
    return r && r->module_ ? r : nullptr;
}

// Sends just the settings that differ from the applied copies. The assignment inside each call
// updates the copy and passes the new value on at once.
void applyRigidSettings(PhysicsWorld& w, BodyId id, Rigidbody& r) {
    if (r.appliedKinematic_ != r.isKinematic) {
        w.setKinematic(id, r.isKinematic);
        r.appliedKinematic_ = r.isKinematic;
    }
    if (r.appliedMass_ != r.mass) w.setMass(id, r.appliedMass_ = r.mass);
    if (r.appliedDrag_ != r.drag) w.setDrag(id, r.appliedDrag_ = r.drag);
    if (r.appliedAngularDrag_ != r.angularDrag) w.setAngularDrag(id, r.appliedAngularDrag_ = r.angularDrag);
    if (r.appliedGravity_ != r.useGravity) w.setUseGravity(id, r.appliedGravity_ = r.useGravity);
    if (r.appliedFreeze_ != r.freezeRotation) w.setFreezeRotation(id, r.appliedFreeze_ = r.freezeRotation);
}

// Records each value as applied while filling the description, so the first sync after creation
// has nothing to send again.
void fillRigidDesc(BodyDesc& d, Rigidbody& r) {
    d.kind = BodyKind::Rigid;
    d.mass = r.appliedMass_ = r.mass;
    d.drag = r.appliedDrag_ = r.drag;
    d.angularDrag = r.appliedAngularDrag_ = r.angularDrag;
    d.useGravity = r.appliedGravity_ = r.useGravity;
    d.isKinematic = r.appliedKinematic_ = r.isKinematic;
    d.freezeRotation = r.appliedFreeze_ = r.freezeRotation;
}

}  // namespace

PhysicsModule::PhysicsModule() = default;

PhysicsModule::~PhysicsModule() {
    // Components normally leave first; anything still here just forgets us.
    for (Collider* c : colliders_) {
        // With module_ null, a later disable or destroy of the component does not call into the
        // destroyed module.
        c->module_ = nullptr;
        c->body_ = kNoBody;
    }
    for (Rigidbody* r : rigidbodies_) {
        r->module_ = nullptr;
        r->ownBody_ = kNoBody;
    }
}

// Null for a rigid body's shapeless body, since byBody_ holds collider bodies only.
Collider* PhysicsModule::colliderOf(BodyId id) const {
    auto it = byBody_.find(id);
    return it == byBody_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------------------
// Bodies

void PhysicsModule::createBody(Collider& c) {
    // Reads everything afresh from the component and overwrites body_, so an existing body must be
    // removed before this runs. The result is a character, a rigid body's own shape, a kinematic
    // part of one, or a static collider.
    Rigidbody* r = wantedRigidbody(c);
    c.rigidbody_ = r;
    c.primary_ = false;
    BodyDesc d;
    const bool controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    if (controller) {
        auto& cc = static_cast<CharacterController&>(c);
        d.kind = BodyKind::Character;
        d.stepOffset = cc.stepOffset;
        d.slopeLimit = cc.slopeLimit;
        d.skinWidth = cc.skinWidth;
    } else if (r && !r->primary_ && &r->gameObject() == &c.gameObject()) {
        // The first collider on the body's own object becomes the body.
        fillRigidDesc(d, *r);
        // The collider's flag and the rigid body's pointer describe one link and must change
        // together; destroyBody() clears both.
        c.primary_ = true;
        r->primary_ = &c;
    } else if (r) {
        // Further colliders ride along: kinematic parts placed from their transforms.
        d.kind = BodyKind::Rigid;
        d.isKinematic = true;
    }
    Transform& t = c.transform();
    c.applied_ = c.shape();
    c.appliedScale_ = t.lossyScale();
    c.appliedTrigger_ = c.isTrigger;
    c.appliedLayer_ = c.gameObject().layer();
    d.shape = c.applied_;
    d.position = t.position();
    d.rotation = t.rotation();
    d.scale = c.appliedScale_;
    d.isTrigger = c.isTrigger;
    d.layer = c.appliedLayer_;
    d.enabled = c.isActiveAndEnabled();
    // Marks this mesh version as delivered. After an earlier refresh() the versions would
    // otherwise differ and the next sync would set the same shape again.
    if (auto* m = dynamic_cast<MeshCollider*>(&c)) m->appliedVersion_ = m->version_;

    Vec3 carriedVelocity, carriedSpin;
    // The rigid body had a shapeless body until now, and this collider's body replaces it. Its
    // velocities are read before it is removed and set on the new body below, so an object flying
    // at 5 m/s keeps 5 m/s when it gains a shape.
    if (c.primary_ && r->ownBody_ != kNoBody) {
        carriedVelocity = world_.velocity(r->ownBody_);
        carriedSpin = world_.angularVelocity(r->ownBody_);
        world_.removeBody(r->ownBody_);
        r->ownBody_ = kNoBody;
    }
    c.body_ = world_.addBody(d);
    // The pose was just given to the world, so this version counts as synced.
    c.syncedVersion_ = t.worldVersion();
    byBody_[c.body_] = &c;
    if (c.primary_) {
        world_.setVelocity(c.body_, carriedVelocity);
        world_.setAngularVelocity(c.body_, carriedSpin);
        r->syncedVersion_ = c.syncedVersion_;
    }
}

void PhysicsModule::destroyBody(Collider& c) {
    if (c.body_ == kNoBody) return;
    Rigidbody* r = c.primary_ ? c.rigidbody_ : nullptr;
    Vec3 v, w;
    if (r) {
        // Read before removeBody(), because the motion goes away with the body.
        v = world_.velocity(c.body_);
        w = world_.angularVelocity(c.body_);
    }
    byBody_.erase(c.body_);
    world_.removeBody(c.body_);
    c.body_ = kNoBody;
    if (r) {
        r->primary_ = nullptr;
        c.primary_ = false;
        // Another collider on the object takes over, else the body flies on without a shape.
        for (Collider* other : colliders_)
            if (other != &c && other->body_ != kNoBody && other->rigidbody_ == r && !other->primary_ &&
                &other->gameObject() == &r->gameObject()) {
                // The other collider's kinematic part has to go first, or it would stay in the
                // world beside the new body. createBody() then finds r->primary_ empty and can
                // make this collider the body itself.
                byBody_.erase(other->body_);
                world_.removeBody(other->body_);
                createBody(*other);
                break;
            }
        // No collider took over, so a still registered rigid body gets a shapeless body to carry
        // its motion.
        if (!r->primary_ && r->module_) {
            BodyDesc d;
            fillRigidDesc(d, *r);
            d.shape.type = ShapeType::None;
            d.position = r->transform().position();
            d.rotation = r->transform().rotation();
            d.enabled = r->isActiveAndEnabled();
            r->ownBody_ = world_.addBody(d);
            r->syncedVersion_ = r->transform().worldVersion();
        }
        // Whichever body took over continues with the saved velocities.
        if (BodyId b = r->body(); b != kNoBody) {
            world_.setVelocity(b, v);
            world_.setAngularVelocity(b, w);
        }
    }
    c.rigidbody_ = nullptr;
}

// Rebuilds the bodies whose owner or primary role no longer fits the object hierarchy and leaves
// the others alone, so their motion and contacts go on undisturbed.
void PhysicsModule::rebind() {
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        if (c->body_ == kNoBody) continue;
        Rigidbody* want = wantedRigidbody(*c);
        // The role is wanted only while it is free or already held by this collider. With two
        // colliders on one object the first keeps it, and they do not trade places at each call.
        const bool wantPrimary = want && (want->primary_ == nullptr || want->primary_ == c) &&
                                 &want->gameObject() == &c->gameObject();
        if (want == c->rigidbody_ && wantPrimary == c->primary_) continue;
        destroyBody(*c);
        createBody(*c);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Registration

void PhysicsModule::addCollider(Collider& c) {
    c.module_ = this;
    colliders_.push_back(&c);
    createBody(c);
}

void PhysicsModule::setColliderEnabled(Collider& c, bool on) {
    if (c.body_ == kNoBody) return;
    // syncTransforms() skips inactive colliders, so changes made in the meantime are pushed here,
    // before the body takes part again.
    if (on) syncCollider(c);
    world_.setEnabled(c.body_, on);
}

void PhysicsModule::removeCollider(Collider& c) {
    // Must run before destroyBody(), which clears rigidbody_; the exit event still reports the
    // rigid body of the collider that goes away.
    exitPairsOf(c);
    destroyBody(c);
    std::erase(colliders_, &c);
    c.module_ = nullptr;
}

void PhysicsModule::addRigidbody(Rigidbody& r) {
    // Set before rebind(), since wantedRigidbody() passes over a rigid body without a module.
    r.module_ = this;
    rigidbodies_.push_back(&r);
    rebind();  // colliders on and under it now belong to it
    // No collider on the object itself became the body, for example when colliders sit only on its
    // children.
    if (!r.primary_) {
        BodyDesc d;
        fillRigidDesc(d, r);
        d.shape.type = ShapeType::None;
        d.position = r.transform().position();
        d.rotation = r.transform().rotation();
        r.ownBody_ = world_.addBody(d);
        r.syncedVersion_ = r.transform().worldVersion();
    }
}

void PhysicsModule::setRigidbodyEnabled(Rigidbody& r, bool on) {
    // Only the shapeless body is switched here; a primary collider's body follows that collider's
    // own enabled state.
    if (r.ownBody_ != kNoBody) world_.setEnabled(r.ownBody_, on);
}

void PhysicsModule::removeRigidbody(Rigidbody& r) {
    if (r.ownBody_ != kNoBody) world_.removeBody(r.ownBody_);
    r.ownBody_ = kNoBody;
    std::erase(rigidbodies_, &r);
    r.module_ = nullptr;  // no longer wanted by anyone
    r.primary_ = nullptr;
    // Its colliders become static (or join a rigid body further up).
    for (Collider* c : std::vector<Collider*>(colliders_))
        if (c->rigidbody_ == &r) {
            // The body is dropped directly, because destroyBody() would search for another
            // collider to take over the primary role of a rigid body that is leaving.
            byBody_.erase(c->body_);
            world_.removeBody(c->body_);
            c->body_ = kNoBody;
            c->primary_ = false;
            c->rigidbody_ = nullptr;
            createBody(*c);
        }
}

// ---------------------------------------------------------------------------------------------------------
// Sync

void PhysicsModule::syncCollider(Collider& c) {
    if (c.body_ == kNoBody) return;
    const BodyId id = c.body_;
    // Each part is compared with its applied copy and sent only when it differs, which keeps the
    // call cheap enough for every step and query.
    if (!c.sameShape(c.applied_)) {
        c.applied_ = c.shape();
        if (auto* m = dynamic_cast<MeshCollider*>(&c)) m->appliedVersion_ = m->version_;
        world_.setShape(id, c.applied_);
    }
    if (c.appliedTrigger_ != c.isTrigger) world_.setTrigger(id, c.appliedTrigger_ = c.isTrigger);
    if (c.appliedLayer_ != c.gameObject().layer())
        world_.setLayer(id, c.appliedLayer_ = c.gameObject().layer());
    if (auto* cc = dynamic_cast<CharacterController*>(&c))
        world_.setCharacterParams(id, cc->stepOffset, cc->slopeLimit, cc->skinWidth);
    if (c.primary_ && c.rigidbody_) applyRigidSettings(world_, id, *c.rigidbody_);
    Transform& t = c.transform();
    // Equal versions mean that the world already has this pose, either pushed from here or written
    // by writeBack().
    if (t.worldVersion() != c.syncedVersion_) {
        const Vec3 s = t.lossyScale();
        if (!sameScale(s, c.appliedScale_)) world_.setScale(id, c.appliedScale_ = s);
        world_.setTransform(id, t.position(), t.rotation());
        c.syncedVersion_ = t.worldVersion();
        // Both sit on one object and share its pose. A stale version on the rigid body would make
        // writeBack() write the pose of a sleeping body again.
        if (c.primary_ && c.rigidbody_) c.rigidbody_->syncedVersion_ = c.syncedVersion_;
    }
}

void PhysicsModule::syncRigidbody(Rigidbody& r) {
    // A primary collider's body is the rigid body, so its sync also covers the mass, drag and
    // other body settings.
    if (r.primary_) {
        syncCollider(*r.primary_);
        return;
    }
    if (r.ownBody_ == kNoBody) return;
    applyRigidSettings(world_, r.ownBody_, r);
    Transform& t = r.transform();
    if (t.worldVersion() != r.syncedVersion_) {
        world_.setTransform(r.ownBody_, t.position(), t.rotation());
        r.syncedVersion_ = t.worldVersion();
    }
}

void PhysicsModule::syncTransforms() {
    for (Collider* c : colliders_)
        if (c->isActiveAndEnabled()) syncCollider(*c);
    // Rigid bodies with a primary collider are left to the loop above, which reaches them through
    // that collider.
    for (Rigidbody* r : rigidbodies_)
        if (!r->primary_ && r->isActiveAndEnabled()) syncRigidbody(*r);
}

void PhysicsModule::writeBack() {
    auto place = [&](BodyId id, Transform& t, uint64_t& version) {
        // A body at rest is left alone while its transform is unchanged, so resting objects do not
        // get new transform versions at every step.
        if (world_.isSleeping(id) && t.worldVersion() == version) return;
        t.setPositionAndRotation(world_.position(id), world_.rotation(id));
        version = t.worldVersion();
    };
    for (Rigidbody* r : rigidbodies_) {
        // Kinematic bodies follow their transforms, so there is no simulated pose to read back.
        if (r->isKinematic || !r->isActiveAndEnabled()) continue;
        if (r->primary_ && r->primary_->body_ != kNoBody && r->primary_->isActiveAndEnabled()) {
            place(r->primary_->body_, r->transform(), r->syncedVersion_);
            // Without this the next syncCollider() would take the simulated pose for a move made
            // by the game and push it into the world again.
            r->primary_->syncedVersion_ = r->syncedVersion_;
        } else if (r->ownBody_ != kNoBody) {
            place(r->ownBody_, r->transform(), r->syncedVersion_);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// The step and its events

void PhysicsModule::fixedStep(float dt) {
    // The order matters: changes made by the game go in before the step, and the new poses are
    // written back before events, so handlers see objects where the step left them.
    syncTransforms();
    world_.step(dt);
    writeBack();
    // Handlers may add, remove or disable colliders; the world's list stays put until the next step.
    const std::vector<ContactEvent> events = world_.contacts();
    for (const ContactEvent& e : events) deliver(e);
}

namespace {

/// The objects an event for `c` goes to: its own, and its rigid body's when that is another one.
void targetsOf(Collider& c, std::vector<Ref<Component>>& out) {
    out.clear();
    // Gathers references instead of calling at once, since a handler may destroy a component
    // further down the list. The callers test each reference just before its call.
    auto addObject = [&](GameObject& o) {
        if (o.destroyPending()) return;
        for (auto& comp : o.components())
            if (!comp->destroyPending_) out.emplace_back(comp.get());
    };
    addObject(c.gameObject());
    if (Rigidbody* r = c.attachedRigidbody(); r && &r->gameObject() != &c.gameObject())
        addObject(r->gameObject());
}

Collision collisionFor(Collider& self, Collider& other, const ContactEvent& e, bool selfIsA,
                       bool withContacts) {
    Collision col;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    // Falls back to the collider's own object when it has no rigid body, so gameObject and
    // transform are set in either case.
    col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &other.gameObject();
    col.transform = &col.gameObject->transform();
    // Both sides get the same contact with opposite signs. Say a falls on b with normal (0, 1, 0),
    // relative velocity (0, -3, 0) and impulse 2: a receives velocity (0, 3, 0) and impulse (0, 2,
    // 0), b receives (0, -3, 0) and (0, -2, 0).
    const Vec3 toSelf = selfIsA ? e.normal : -e.normal;                         // e.normal points from b to a
    col.relativeVelocity = selfIsA ? -e.relativeVelocity : e.relativeVelocity;  // e's is a minus b
    col.impulse = toSelf * e.impulse;
    if (withContacts) col.contacts.push_back(ContactPoint{e.point, toSelf, &self, &other});
    return col;
}

}  // namespace

void PhysicsModule::deliver(const ContactEvent& e) {
    // Enter or stay is decided by whether pairs_ knows the pair, not by the phase the world
    // reports, so each entry begins with one enter event.
    const uint64_t key = pairKey(e.a, e.b);
    auto it = pairs_.find(key);
    enum { Enter, Stay, Exit } phase;
    Ref<Collider> ra, rb;
    bool trigger = e.trigger;
    if (e.phase == ContactPhase::End) {
        if (it == pairs_.end()) return;  // already ended when a collider was destroyed
        phase = Exit;
        // An exit uses the colliders and trigger flag stored with the pair. It still finds them
        // when the body ids no longer lead to a collider, and it is of the same kind as the enter
        // even if isTrigger has changed.
        ra = it->second.a;
        rb = it->second.b;
        trigger = it->second.trigger;
        pairs_.erase(it);
    } else {
        Collider* a = colliderOf(e.a);
        Collider* b = colliderOf(e.b);
        if (!a || !b) return;
        ra = a;
        rb = b;
        if (it == pairs_.end()) {
            // Stored before any handler runs, so if a handler destroys one of the two,
            // exitPairsOf() finds the pair and sends the exit.
            pairs_[key] = Pair{ra, rb, trigger};
            phase = Enter;
        } else {
            phase = Stay;
        }
    }
    Collider* a = ra.get();
    Collider* b = rb.get();
    if (!a || !b) return;

    std::vector<Ref<Component>> targets;
    for (int side = 0; side < 2; ++side) {
        Collider& self = side == 0 ? *a : *b;
        Collider& other = side == 0 ? *b : *a;
        if (!ra.get() || !rb.get()) return;  // a handler destroyed one of them outright
        // Gathered anew for each side, so the second list reflects what the first side's handlers
        // added or destroyed.
        targetsOf(self, targets);
        if (trigger) {
            for (auto& t : targets)
                if (Component* comp = t.get(); comp && rb.get() && ra.get()) {
                    if (phase == Enter)
                        comp->onTriggerEnter(other);
                    else if (phase == Stay)
                        comp->onTriggerStay(other);
                    else
                        comp->onTriggerExit(other);
                }
        } else {
            const Collision col = collisionFor(self, other, e, side == 0, phase != Exit);
            for (auto& t : targets)
                if (Component* comp = t.get(); comp && rb.get() && ra.get()) {
                    if (phase == Enter)
                        comp->onCollisionEnter(col);
                    else if (phase == Stay)
                        comp->onCollisionStay(col);
                    else
                        comp->onCollisionExit(col);
                }
        }
    }
}

void PhysicsModule::exitPairsOf(Collider& gone) {
    // The collider is being destroyed: the other side hears about it now, while it still exists.
    std::vector<Pair> ended;
    // Pairs are taken out of the map before any handler is called. A handler may destroy another
    // collider, which enters this function again and changes pairs_, and that would break a loop
    // still walking it. With the entry gone, a later end event for the pair is ignored by
    // deliver().
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a.get() == &gone || it->second.b.get() == &gone) {
            ended.push_back(it->second);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<Ref<Component>> targets;
    for (const Pair& p : ended) {
        Collider* other = p.a.get() == &gone ? p.b.get() : p.a.get();
        // A handler called for an earlier pair may have destroyed this one.
        if (!other) continue;
        targetsOf(*other, targets);
        Collision col;
        if (!p.trigger) {
            // There is no contact event to draw on here, so velocity, impulse and contacts keep
            // their defaults.
            col.collider = &gone;
            col.rigidbody = gone.attachedRigidbody();
            col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &gone.gameObject();
            col.transform = &col.gameObject->transform();
        }
        for (auto& t : targets)
            if (Component* comp = t.get()) {
                if (p.trigger)
                    comp->onTriggerExit(gone);
                else
                    comp->onCollisionExit(col);
            }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Navmesh input

void PhysicsModule::collectStaticGeometry(std::vector<Vec3>& vertices,
                                          std::vector<uint32_t>& triangles) const {
    static const uint32_t kBoxTris[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                          2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
    for (const Collider* c : colliders_) {
        // Whatever can move or be walked through is left out: colliders of a rigid body, triggers
        // and inactive ones.
        if (c->body_ == kNoBody || c->rigidbody_ || c->isTrigger || !c->isActiveAndEnabled()) continue;
        // A character has no rigid body either, so the test above lets it pass although it moves.
        if (dynamic_cast<const CharacterController*>(c)) continue;
        const Mat4& m = c->transform().localToWorldMatrix();
        // This is the shape last given to the world, while the matrix is the current one; a shape
        // edit shows up here after the next sync. Types other than box and mesh add nothing.
        const ShapeDesc& s = c->applied_;
        // The output lists may already hold geometry, so local indices are shifted: with 8
        // vertices present, index 2 becomes 10.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        if (s.type == ShapeType::Box) {
            const Vec3 h = s.halfExtents;
            for (int i = 0; i < 8; ++i) {
                // Corners 0 to 3 go round the bottom and 4 to 7 lie above them, the numbering
                // kBoxTris uses. With half extents (1, 2, 3), corner 0 is (-1, -2, -3) and corner
                // 6 is (1, 2, 3).
                const Vec3 corner{(i == 1 || i == 2 || i == 5 || i == 6) ? h.x : -h.x, i >= 4 ? h.y : -h.y,
                                  (i == 2 || i == 3 || i == 6 || i == 7) ? h.z : -h.z};
                vertices.push_back(m.transformPoint(s.center + corner));
            }
            for (uint32_t i : kBoxTris) triangles.push_back(base + i);
        } else if (s.type == ShapeType::Mesh) {
            // Every vertex is copied, used or not, so that adding `base` is enough to translate an
            // index.
            for (Vec3 v : s.vertices) vertices.push_back(m.transformPoint(v));
            const size_t n = s.vertices.size();
            // An incomplete last triangle is dropped: 7 indices give 2 triangles. One with an
            // index outside the vertex list is skipped as a whole, which keeps the output in
            // groups of three.
            for (size_t i = 0; i + 2 < s.indices.size(); i += 3)
                if (s.indices[i] < n && s.indices[i + 1] < n && s.indices[i + 2] < n)
                    for (int k = 0; k < 3; ++k) triangles.push_back(base + s.indices[i + k]);
        }
    }
}

}  // namespace hn
