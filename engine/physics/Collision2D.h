// What a 2D solid-contact callback receives: the other collider and its object, the contact
// points and the relative velocity. Valid during the callback only.
#pragma once

#include "engine/physics/Physics2D.h"

namespace eng {

class GameObject;
namespace detail {
class World2D;
template <typename Side>
class PairDispatcher;
}  // namespace detail

class Collision2D {
 public:
  /// The other collider.
  Collider2D& collider() const { return *other_; }
  /// This side's collider.
  Collider2D& otherCollider() const { return *self_; }
  Rigidbody2D* rigidbody() const { return otherBody_; }
  /// The other's body object if it has a body, else the other collider's object.
  GameObject& gameObject() const;
  Transform& transform() const;
  /// Velocity of the other body relative to this one, before the step.
  Vec2 relativeVelocity() const { return relativeVelocity_; }
  int contactCount() const { return count_; }
  ContactPoint2D GetContact(int i) const;

 private:
  friend class detail::World2D;
  template <typename Side>
  friend class detail::PairDispatcher;  // fills in the shared parts
  struct Stored {
    Vec2 point;
    Vec2 normal;  // towards the pair's first collider
    float separation;
    void Flip() { normal = -normal; }
  };
  Collider2D* self_ = nullptr;
  Collider2D* other_ = nullptr;
  Rigidbody2D* otherBody_ = nullptr;
  Vec2 relativeVelocity_;
  const Stored* contacts_ = nullptr;
  int count_ = 0;
  bool flip_ = false;
};

}  // namespace eng
