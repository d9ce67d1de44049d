/*
 * Forwards the static 3D physics calls to whichever World3D is current at the moment of the call;
 * no world pointer is kept here. Without a current world, queries find nothing, flags read false,
 * gravity reads as a default and setters are dropped.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/World3D.h"

namespace eng {
namespace {
detail::World3D* W() { return detail::World3D::Current(); }

bool HitTriggers(QueryTriggerInteraction q) {
  // An explicit Collide or Ignore wins; UseGlobal falls through to the setting held by the current
  // world.
  if (q == QueryTriggerInteraction::Collide) return true;
  if (q == QueryTriggerInteraction::Ignore) return false;
  return Physics::queriesHitTriggers();
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  auto* w = W();
  // A hit pointer with a null list asks for one hit; RaycastAll passes them the other way round.
  return w && w->Raycast(ray, maxDistance, layerMask, HitTriggers(q), &hit, nullptr);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  // Ray normalizes the direction, so (0, 0, 5) becomes (0, 0, 1) and its length does not stretch
  // maxDistance.
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  // Filled by the cast and then discarded, since this overload returns only the yes or no.
  RaycastHit hit;
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  std::vector<RaycastHit> hits;
  if (auto* w = W()) w->Raycast(ray, maxDistance, layerMask, HitTriggers(q), nullptr, &hits);
  return hits;
}

bool Physics::queriesHitTriggers() {
  auto* w = W();
  return w && w->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (auto* w = W()) w->SetQueriesHitTriggers(hit);
}

Vec3 Physics::gravity() {
  auto* w = W();
  return w ? w->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::SetGravity(Vec3 g) {
  if (auto* w = W()) w->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (auto* w = W()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  auto* w = W();
  return w && w->LayersIgnore(a, b);
}

void Physics::SyncTransforms() {
  if (auto* w = W()) w->Prepare();
}

}  // namespace eng
