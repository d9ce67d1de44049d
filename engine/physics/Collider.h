// Base of the 3D colliders: a solid or trigger volume on an object. Colliders under a
// Rigidbody (on its object or its children) move with that body; the others are static
// and follow their transform when a script moves it.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class ShapeSink3D;

namespace detail {
class World3D;
struct ColliderRecord;
}  // namespace detail

class Collider : public Component {
 public:
  static void Reflect(TypeBuilder<Collider>& t);
  ~Collider() override;

  /// A trigger reports enter/stay/exit of other colliders and stops nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// Friction coefficient and bounciness (0..1) of solid contacts.
  float friction() const { return friction_; }
  void SetFriction(float f);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  /// The body this collider moves with (on its object or the nearest parent), or null.
  Rigidbody* attachedRigidbody() const;
  /// World-space box around the collider, from its fields and the transform.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// The shape changed: the world rebuilds it before the next step or query.
  void MarkShapeChanged();
  /// World-space box of the shape, in the collider's local frame (before the transform).
  virtual Bounds LocalBounds() const = 0;

 private:
  friend class detail::World3D;
  /// Tells `shape` what this collider is at the transform's `scale`, on a moving body or
  /// not; returns the shape's centre in the collider's local frame (before the scale).
  virtual Vec3 DescribeShape(ShapeSink3D& shape, Vec3 scale, bool onBody) const = 0;
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  detail::ColliderRecord* record_ = nullptr;  // set while the world knows this collider
};

}  // namespace eng
