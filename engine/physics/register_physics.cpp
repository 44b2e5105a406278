/*
 * Hands six physics component types to Reflection, each with a string equal to its class name;
 * nothing is kept here, so a further type needs a line of its own to be included.
 */
#include "engine/physics/register_physics.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace hn {

void registerPhysicsTypes() {
    Reflection::add<BoxCollider>("BoxCollider");
    Reflection::add<SphereCollider>("SphereCollider");
    Reflection::add<CapsuleCollider>("CapsuleCollider");
    Reflection::add<MeshCollider>("MeshCollider");
    Reflection::add<Rigidbody>("Rigidbody");
    Reflection::add<CharacterController>("CharacterController");
}

}  // namespace hn
