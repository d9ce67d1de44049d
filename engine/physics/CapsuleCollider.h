// A capsule collider: total `height` (caps included) along local axis `direction`
// (0 = X, 1 = Y, 2 = Z), `radius`, centred at `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<CapsuleCollider>& t);
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  int direction() const { return direction_; }
  /// 0, 1 or 2; other values are refused with a logged error (false).
  bool SetDirection(int axis);

 protected:
  Bounds LocalBounds() const override;

 private:
  Vec3 DescribeShape(ShapeSink3D& shape, Vec3 scale, bool onBody) const override;
  Vec3 center_{};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace eng
