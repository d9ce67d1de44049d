// Small records of the 3D physics layer: rays, bounds, ray hits, contact points, force modes
// and body constraints.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// A half-line: origin plus a unit direction.
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
  Ray() = default;
  Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Axis-aligned box in world space.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size
  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  bool Contains(Vec3 p) const {
    return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y &&
           std::fabs(p.z - center.z) <= extents.z;
  }
  /// Grows the box to hold `other`.
  void Encapsulate(const Bounds& other);
};

/// The nearest (or one) collider a ray met. Pointers stay valid for the rest of the frame.
struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, if it has one
  Transform* transform = nullptr;  // the body's transform, else the collider's
  int triangleIndex = -1;          // mesh colliders only
};

/// One point of a solid contact, as seen from the receiving collider.
struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // points from the other collider towards this one
  float separation = 0;  // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

enum class ForceMode {
  Force,           // mass x distance / time^2, applied over the next step
  Acceleration,    // distance / time^2, ignores mass
  Impulse,         // mass x distance / time, at once
  VelocityChange,  // distance / time, at once, ignores mass
};

/// Which axes a body may not move along or turn about (world axes). Flags, combinable.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & 126);
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  // Physics::queriesHitTriggers()
  Ignore,
  Collide,
};

enum class CollisionDetectionMode { Discrete, Continuous };

}  // namespace eng
