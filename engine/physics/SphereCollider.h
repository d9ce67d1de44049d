// A sphere collider of `radius` around `center` (local space); scaled by the largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<SphereCollider>& t);
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c);
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  Bounds LocalBounds() const override { return {center_, Vec3::One() * radius_}; }

 private:
  Vec3 DescribeShape(ShapeSink3D& shape, Vec3 scale, bool onBody) const override;
  Vec3 center_{};
  float radius_ = 0.5f;
};

}  // namespace eng
