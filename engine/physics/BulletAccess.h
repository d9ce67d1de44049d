// For kits that drive the physics library directly (the vehicle kit's raycast vehicles): the
// Bullet world of the running engine and the Bullet body behind a Rigidbody. This header
// includes Bullet's: include it only from the sources of such kits, never from a header, and
// link them against the same single-precision Bullet as the physics layer.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace eng {
class Collider;
class Rigidbody;

namespace bullet_access {

/// The Bullet world of the running engine; null when the physics layer is not installed.
btDiscreteDynamicsWorld* World();
/// The Bullet body of an enabled Rigidbody (built on demand); null while it is not in the
/// world. The world may rebuild a body when its colliders change: ask again each step and do
/// not keep the pointer across steps.
btRigidBody* Body(Rigidbody& body);
/// The engine collider a Bullet object found by a query belongs to (its first solid for a
/// body), or null.
Collider* ColliderOf(const btCollisionObject* object);
/// The engine body a Bullet object belongs to, or null for static colliders.
Rigidbody* RigidbodyOf(const btCollisionObject* object);

}  // namespace bullet_access
}  // namespace eng
