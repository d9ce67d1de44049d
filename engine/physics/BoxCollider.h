// A box collider: `size` along the object's local axes, centred at `center` (local space).
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<BoxCollider>& t);
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c);
  Vec3 size() const { return size_; }
  void SetSize(Vec3 s);

 protected:
  Bounds LocalBounds() const override { return {center_, size_ * 0.5f}; }

 private:
  Vec3 DescribeShape(ShapeSink3D& shape, Vec3 scale, bool onBody) const override;
  Vec3 center_{};
  Vec3 size_{1, 1, 1};
};

}  // namespace eng
