/*
 * Gives one side's view of a 2D contact from points shared by the pair, turning normals for the
 * second side.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

GameObject& Collision2D::gameObject() const {
  return otherBody_ ? otherBody_->gameObject() : other_->gameObject();
}

Transform& Collision2D::transform() const { return gameObject().transform(); }

ContactPoint2D Collision2D::GetContact(int i) const {
  ContactPoint2D p;
  if (i < 0 || i >= count_) return p;
  const Stored& s = contacts_[i];
  p.point = s.point;
  p.normal = flip_ ? -s.normal : s.normal;
  p.separation = s.separation;
  // Here collider is the other side and otherCollider is this one, as in Collision2D's own
  // accessors.
  p.collider = other_;
  p.otherCollider = self_;
  return p;
}

}  // namespace eng
