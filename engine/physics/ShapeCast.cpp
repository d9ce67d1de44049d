// Sphere and capsule sweeps through the 3D world: how far a shape can move before it touches
// something, for movers that place themselves (the character controller).
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World3D.h"

namespace eng {
namespace {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::World3D;

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Keeps the closest accepted hit of one sweep. Bullet asks needsCollision first as a coarse filter
// per object, then calls addSingleResult per contact, where the hit is traced to its collider and
// checked again. Each accepted hit lowers m_closestHitFraction, which lets Bullet pass over
// anything farther away.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
  int mask = ~0;
  bool triggers = false;
  const Transform* ignore = nullptr;
  RaycastHit best;
  float length = 0;

  bool Accept(const ColliderRecord* r) const {
    if (!r || (!triggers && r->trigger)) return false;
    if (ignore && r->collider->transform().IsChildOf(ignore)) return false;
    int layer = r->collider->gameObject().layer();
    // The range check keeps the shift defined. Layer 3, for example, tests the mask bit with value
    // 8.
    return layer >= 0 && layer < 32 && (mask & (1 << layer));
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Such an object stands for a single collider, so the answer here is final.
    if (o->getUserIndex() == World3D::kColliderTag) return Accept(static_cast<const ColliderRecord*>(o->getUserPointer()));
    // A body can carry several colliders, so it is skipped as a whole only when its own transform
    // lies under `ignore`.
    if (o->getUserIndex() == World3D::kBodyTag && ignore) {
      auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
      if (b->rb && b->rb->transform().IsChildOf(ignore)) return false;
    }
    return true;  // a body's parts are checked hit by hit
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& cr, bool normalInWorldSpace) override {
    const btCollisionObject* o = cr.m_hitCollisionObject;
    // For a compound shape Bullet reports the index of the child in m_triangleIndex; -1 marks a
    // hit without shape info.
    int index = cr.m_localShapeInfo ? cr.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* r = World3D::ColliderOf(o, index);
    // If the index leads to no collider on a body, index 0 is tried instead.
    if (!r && o->getUserIndex() == World3D::kBodyTag) r = World3D::ColliderOf(o, 0);
    // Returning the fraction unchanged rejects this hit without shortening the sweep, so colliders
    // behind it can still be found.
    if (!Accept(r)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? cr.m_hitNormalLocal : o->getWorldTransform().getBasis() * cr.m_hitNormalLocal;
    RaycastHit h;
    // This is how far the shape travels before contact, not the distance to the contact point:
    // fraction 0.25 of a length of 8 gives 2.
    h.distance = cr.m_hitFraction * length;
    // Despite its name, Bullet fills this member with a world-space point in convex sweeps, so it
    // needs no transform.
    h.point = FromBt(cr.m_hitPointLocal);
    h.normal = FromBt(n.safeNormalize());
    h.collider = r->collider;
    h.rigidbody = r->body ? r->body->rb : nullptr;
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &r->collider->transform();
    best = h;
    // hasHit() tests whether this fraction is below 1, so Sweep depends on it being updated.
    m_closestHitFraction = cr.m_hitFraction;
    m_hitCollisionObject = o;
    return cr.m_hitFraction;
  }
};

bool Sweep(const btConvexShape& shape, const btQuaternion& turn, Vec3 origin, Vec3 direction, RaycastHit& hit,
           float maxDistance, int layerMask, QueryTriggerInteraction q, const Transform* ignore) {
  World3D* w = World3D::Current();
  if (!w) return false;
  w->Prepare();
  Vec3 dir = direction.Normalized();
  // A unit vector has squared magnitude 1, so less than 0.5 means the direction could not be
  // normalised. The negated test also refuses a NaN distance.
  if (dir.SqrMagnitude() < 0.5f || !(maxDistance > 0)) return false;
  // An unlimited sweep is cut at a distance beyond any level (fractions keep their precision).
  float length = std::min(maxDistance, 10000.0f);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  SweepCallback cb(from, to);
  cb.mask = layerMask;
  cb.triggers = q == QueryTriggerInteraction::Collide ||
                (q == QueryTriggerInteraction::UseGlobal && w->queriesHitTriggers());
  cb.ignore = ignore;
  // Must be the length used for `from` and `to`, because hit distances are fractions of it.
  cb.length = length;
  // Both ends use the same rotation, so the shape slides without turning.
  w->bullet().convexSweepTest(&shape, btTransform(turn, from), btTransform(turn, to), cb);
  if (!cb.hasHit()) return false;
  // Written on success only; on a miss the caller's hit is left as it was.
  hit = cb.best;
  return true;
}

}  // namespace

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers, const Transform* ignore) {
  if (!(radius > 0)) return false;
  btSphereShape shape(radius);
  return Sweep(shape, btQuaternion::getIdentity(), origin, direction, hit, maxDistance, layerMask, triggers, ignore);
}

bool Physics::CapsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit,
                          float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                          const Transform* ignore) {
  if (!(radius > 0)) return false;
  Vec3 axis = point2 - point1;
  float len = axis.Magnitude();
  // Points this close together define no usable axis, and the capsule is practically a sphere.
  if (len < 1e-4f) return SphereCast(point1, radius, direction, hit, maxDistance, layerMask, triggers, ignore);
  // Bullet's capsule stands along Y: turn Y onto the capsule's axis.
  // (A capsule is the same either way up, so a vertical one needs no turn.)
  Vec3 up = axis / len;
  // Read right to left: the quarter turn about X takes Y to Z, then LookRotation takes Z to the
  // axis. Axes within about 2.6 degrees of vertical count as upright.
  Quat turn = std::fabs(up.y) > 0.999f ? Quat::Identity() : Quat::LookRotation(up) * Quat::Euler(90, 0, 0);
  // Bullet's capsule height is the distance between the cap centres. Points 1 apart with radius
  // 0.5 make a capsule 2 long in total.
  btCapsuleShape shape(radius, len);
  // Bullet centres the capsule on its origin, so the sweep starts from the midpoint.
  Vec3 centre = (point1 + point2) * 0.5f;
  return Sweep(shape, btQuaternion(turn.x, turn.y, turn.z, turn.w), centre, direction, hit, maxDistance, layerMask,
               triggers, ignore);
}

}  // namespace eng
