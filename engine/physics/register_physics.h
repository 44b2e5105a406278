#pragma once

namespace hn {

/// Registers the colliders, Rigidbody and CharacterController with reflection.
void registerPhysicsTypes();

}  // namespace hn
