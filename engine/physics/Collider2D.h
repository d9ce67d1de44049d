// Base of the 2D colliders. Colliders under a Rigidbody2D move with it; others are static
// and follow their transform. Shapes lie in the XY plane of the object.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"

namespace eng {

class ShapeSink2D;

namespace detail {
class World2D;
struct Collider2DRecord;
}  // namespace detail

class Collider2D : public Component {
 public:
  static void Reflect(TypeBuilder<Collider2D>& t);
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// Offset of the shape in the object's local XY plane.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 o);
  float friction() const { return friction_; }
  void SetFriction(float f);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  /// The body this collider moves with, or null.
  Rigidbody2D* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void MarkShapeChanged();

 private:
  friend class detail::World2D;
  /// Tells `shape` what this collider is at the transform's absolute `scale` (X, Y).
  virtual void DescribeShape(ShapeSink2D& shape, Vec2 scale) const = 0;
  bool isTrigger_ = false;
  Vec2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  detail::Collider2DRecord* record_ = nullptr;
};

}  // namespace eng
