/*
 * Ties a 3D collider to the current physics world: enabling adds it, disabling removes it, and the
 * setters report that its shape or material has changed. The link is record_, which is null while
 * the world does not know the collider, so a setter called then just stores its value. With no
 * current world, these calls do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World3D.h"

namespace eng {

void Bounds::Encapsulate(const Bounds& o) {
  Vec3 mn = min(), mx = max(), omn = o.min(), omx = o.max();
  // Takes the outer corners of both boxes, then turns them back into centre and half-size: 0..2
  // joined with 1..5 gives 0..5, so centre 2.5 and extent 2.5.
  Vec3 lo{std::min(mn.x, omn.x), std::min(mn.y, omn.y), std::min(mn.z, omn.z)};
  Vec3 hi{std::max(mx.x, omx.x), std::max(mx.y, omx.y), std::max(mx.z, omx.z)};
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

Collider::~Collider() {
  // Normally gone already (OnDisable); never hand a half-destroyed collider to handlers.
  if (record_)
    if (auto* w = detail::World3D::Current()) w->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
  if (auto* w = detail::World3D::Current()) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (auto* w = detail::World3D::Current()) w->RemoveCollider(*this);
}

void Collider::MarkShapeChanged() {
  if (record_)
    if (auto* w = detail::World3D::Current()) w->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  MarkShapeChanged();
}

void Collider::SetFriction(float f) {
  friction_ = std::max(0.0f, f);
  MarkShapeChanged();
}

void Collider::SetBounciness(float b) {
  bounciness_ = Clamp01(b);
  MarkShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // An up-to-date record already holds the body. Without one, or while it is dirty, the parent
  // chain is walked from this object upwards and the nearest active, enabled body wins.
  if (record_ && !record_->dirty) return record_->body ? record_->body->rb : nullptr;
  for (Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  Bounds local = LocalBounds();
  Mat4 m = transform().localToWorldMatrix();
  Bounds out;
  out.center = m.MultiplyPoint(local.center);
  for (int row = 0; row < 3; ++row) {
    float e = 0;
    // Absolute values make every local axis add to the reach, whatever its sign. A box of
    // half-size 1 turned 45 degrees about Y reaches 0.707 + 0.707 = 1.414 along world X.
    for (int col = 0; col < 3; ++col) e += std::fabs(m.at(row, col)) * local.extents[col];
    out.extents[row] = e;
  }
  return out;
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
      .Property("friction", &Collider::friction, &Collider::SetFriction)
      .Property("bounciness", &Collider::bounciness, &Collider::SetBounciness);
}

}  // namespace eng
