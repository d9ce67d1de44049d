/*
 * Translates between engine components and Bullet objects, looking up the current world on each
 * call that needs it. One direction asks World3D for the Bullet world or body; the other reads a
 * Bullet object's user index as a tag that tells which record its user pointer holds. Null comes
 * back for a missing world or an unknown tag.
 */
#include "engine/physics/BulletAccess.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/World3D.h"

namespace eng::bullet_access {

btDiscreteDynamicsWorld* World() {
  detail::World3D* w = detail::World3D::Current();
  return w ? &w->bullet() : nullptr;
}

btRigidBody* Body(Rigidbody& rb) {
  detail::World3D* w = detail::World3D::Current();
  return w && rb.isActiveAndEnabled() ? w->BulletBodyOf(rb) : nullptr;
}

Collider* ColliderOf(const btCollisionObject* o) {
  if (!o || (o->getUserIndex() != detail::World3D::kColliderTag && o->getUserIndex() != detail::World3D::kBodyTag))
    return nullptr;
  detail::ColliderRecord* r = detail::World3D::ColliderOf(o, 0);
  return r ? r->collider : nullptr;
}

Rigidbody* RigidbodyOf(const btCollisionObject* o) {
  if (!o) return nullptr;
  // The user pointer is untyped, so the tag has to be checked before each cast.
  if (o->getUserIndex() == detail::World3D::kBodyTag) return static_cast<detail::BodyRecord*>(o->getUserPointer())->rb;
  if (o->getUserIndex() == detail::World3D::kColliderTag) {
    auto* r = static_cast<detail::ColliderRecord*>(o->getUserPointer());
    return r->body ? r->body->rb : nullptr;
  }
  return nullptr;
}

}  // namespace eng::bullet_access
