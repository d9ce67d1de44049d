// A box of `size` in the object's XY plane.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s);

 private:
  friend class detail::World2D;
  friend void RegisterPhysics();
  Vec2 size_{1, 1};
};

}  // namespace eng
