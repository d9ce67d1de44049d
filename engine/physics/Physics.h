// The 3D physics world of the running engine: ray casts, gravity, the layer collision matrix
// and whether queries report triggers.
#pragma once

#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Physics {
 public:
  /// Every layer except "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  static constexpr int kAllLayers = ~0;

  /// Nearest hit along the ray within maxDistance (unlimited by default) against the layers
  /// of layerMask. Triggers count only if `triggers` (or the global setting) says so.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Only whether anything is hit.
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Nearest hit of a sphere of `radius` swept from `origin` along `direction` for up to
  /// `maxDistance`; `hit.distance` is how far the sphere travels before it touches. Colliders
  /// in the hierarchy of `ignore` (the mover itself) are passed through.
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                         const Transform* ignore = nullptr);
  /// The same for a capsule: `point1` and `point2` are the centres of its end spheres.
  static bool CapsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit,
                          float maxDistance, int layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                          const Transform* ignore = nullptr);

  /// Off by default: rays pass through trigger volumes (picking ignores zones).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  static Vec3 gravity();
  static void SetGravity(Vec3 g);

  /// Bodies and colliders on these two layers neither touch nor report contacts.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  /// Pushes transforms changed by scripts into the world now (queries do this by themselves).
  static void SyncTransforms();
};

}  // namespace eng
