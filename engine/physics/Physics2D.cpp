/*
 * Forwards the static 2D physics calls to the current World2D, looked up afresh on each call. With
 * no world, setters do nothing and gravity reads as a default.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/World2D.h"

namespace eng {
namespace {
detail::World2D* W() { return detail::World2D::Current(); }
}  // namespace

Vec2 Physics2D::gravity() {
  auto* w = W();
  return w ? w->gravity() : Vec2{0, -9.81f};
}

void Physics2D::SetGravity(Vec2 g) {
  if (auto* w = W()) w->SetGravity(g);
}

bool Physics2D::queriesHitTriggers() {
  auto* w = W();
  return w && w->queriesHitTriggers();
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
  if (auto* w = W()) w->SetQueriesHitTriggers(hit);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  auto* w = W();
  // The default hit has a null collider, so it converts to false.
  return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

}  // namespace eng
