// What a solid-contact callback receives: the other collider, its object and body, the
// contact points and the relative velocity at impact. Valid during the callback only: keep
// the values (or Refs to the objects), not the Collision.
#pragma once

#include "engine/physics/PhysicsTypes.h"

namespace eng {

class GameObject;
namespace detail {
class World3D;
template <typename Side>
class PairDispatcher;
}  // namespace detail

class Collision {
 public:
  /// The other collider.
  Collider& collider() const { return *other_; }
  /// This side's collider.
  Collider& thisCollider() const { return *self_; }
  /// The other's body, if it has one.
  Rigidbody* rigidbody() const { return otherBody_; }
  /// The other's body object if it has a body, else the other collider's object.
  GameObject& gameObject() const;
  Transform& transform() const;
  /// Velocity of the other body relative to this one, just before the contact was solved.
  Vec3 relativeVelocity() const { return relativeVelocity_; }
  /// Total impulse the solver applied this step, along the normals as seen by this side.
  Vec3 impulse() const { return impulse_; }
  int contactCount() const { return count_; }
  /// Contact i (0 <= i < contactCount()), normal pointing towards this side.
  ContactPoint GetContact(int i) const;

 private:
  friend class detail::World3D;
  template <typename Side>
  friend class detail::PairDispatcher;  // fills in the shared parts
  struct Stored {
    Vec3 point;
    Vec3 normal;  // towards the pair's first collider
    float separation;
    float impulse;
    void Flip() { normal = -normal; }
  };
  Collider* self_ = nullptr;
  Collider* other_ = nullptr;
  Rigidbody* otherBody_ = nullptr;
  Vec3 relativeVelocity_;
  Vec3 impulse_;
  const Stored* contacts_ = nullptr;
  int count_ = 0;
  bool flip_ = false;  // this side is the pair's second collider
};

}  // namespace eng
