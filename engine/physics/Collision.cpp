/*
 * Gives one side's view of a contact whose points are stored once for the pair, with flip_ telling
 * the two sides apart.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

GameObject& Collision::gameObject() const {
  return otherBody_ ? otherBody_->gameObject() : other_->gameObject();
}

Transform& Collision::transform() const { return gameObject().transform(); }

ContactPoint Collision::GetContact(int i) const {
  ContactPoint p;
  // An index out of range, including any index when there are no contacts, yields a default
  // ContactPoint.
  if (i < 0 || i >= count_) return p;
  const Stored& s = contacts_[i];
  p.point = s.point;
  p.normal = flip_ ? -s.normal : s.normal;
  p.separation = s.separation;
  p.thisCollider = self_;
  p.otherCollider = other_;
  return p;
}

}  // namespace eng
