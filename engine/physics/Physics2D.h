// The 2D physics world of the running engine (the XY plane; Z is ignored): gravity, ray
// casts and the small records of 2D bodies and contacts.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Flags, combinable.
enum class RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezeRotation = 4,
  FreezePosition = 3,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class ForceMode2D { Force, Impulse };

/// One point of a solid 2D contact, as seen from the receiving collider.
struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;  // from the other collider towards this one
  float separation = 0;
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // this side's collider
};

struct RaycastHit2D {
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Transform* transform = nullptr;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static Vec2 gravity();
  static void SetGravity(Vec2 g);
  /// Off by default, as in 3D.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  /// Nearest collider along the ray within `distance`; empty hit (false) if none.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity, int layerMask = ~(1 << 2));
};

}  // namespace eng
