/*
 * Ties 2D colliders to the current World2D and describes the box, circle and polygon shapes to it.
 * Enabling adds a collider and disabling removes it; in between, setters store a value and report
 * the change through MarkShapeChanged. With no current world these calls do nothing beyond storing
 * the value.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeSink.h"
#include "engine/physics/World2D.h"

namespace eng {
namespace {
detail::World2D* W() { return detail::World2D::Current(); }
}  // namespace

Collider2D::~Collider2D() {
  if (record_)
    if (auto* w = W()) w->RemoveCollider(*this, false);
}

void Collider2D::OnEnable() {
  if (auto* w = W()) w->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (auto* w = W()) w->RemoveCollider(*this);
}

void Collider2D::MarkShapeChanged() {
  // Without a record there is nothing in the world to rebuild, so fields can be set freely
  // beforehand.
  if (record_)
    if (auto* w = W()) w->ColliderChanged(*this);
}

void Collider2D::SetIsTrigger(bool t) {
  if (isTrigger_ == t) return;
  isTrigger_ = t;
  MarkShapeChanged();
}

void Collider2D::SetOffset(Vec2 o) {
  offset_ = o;
  MarkShapeChanged();
}

void Collider2D::SetFriction(float f) {
  // Negative friction becomes 0, and so does NaN, thanks to the order of the arguments; there is
  // no upper limit.
  friction_ = std::max(0.0f, f);
  MarkShapeChanged();
}

void Collider2D::SetBounciness(float b) {
  bounciness_ = Clamp01(b);
  MarkShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // An up-to-date record already knows the body. A dirty or absent one may not, so the search
  // below climbs from this object through its parents, passing over disabled bodies.
  if (record_ && !record_->dirty) return record_->body ? record_->body->rb : nullptr;
  for (Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void BoxCollider2D::DescribeShape(ShapeSink2D& shape, Vec2 scale) const {
  // The sink takes half extents: size 2 by 1 at scale 3 by 1 gives 3 and 0.5.
  shape.Box(offset(), {std::fabs(size_.x) * scale.x * 0.5f, std::fabs(size_.y) * scale.y * 0.5f});
}

void CircleCollider2D::DescribeShape(ShapeSink2D& shape, Vec2 scale) const {
  shape.Circle(offset(), std::fabs(radius_) * std::max(scale.x, scale.y));
}

void PolygonCollider2D::DescribeShape(ShapeSink2D& shape, Vec2) const {
  std::vector<Vec2> outline;
  outline.reserve(points_.size());
  // Polygon takes no centre, unlike Box and Circle, so the offset goes into each point.
  for (Vec2 q : points_) outline.push_back(q + offset());
  shape.Polygon(outline);
}

void BoxCollider2D::SetSize(Vec2 s) {
  size_ = s;
  MarkShapeChanged();
}

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  MarkShapeChanged();
}

bool PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  float area = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    Vec2 a = points[i], b = points[(i + 1) % points.size()];
    // Shoelace sum, twice the signed area: a unit square gives 2 or -2 depending on winding. The
    // modulo closes the outline, and an empty list never reaches it.
    area += a.x * b.y - a.y * b.x;
  }
  // The absolute value accepts either winding, while points on one line sum to about 0 and are
  // refused, leaving the old outline in place.
  if (points.size() < 3 || std::fabs(area) < 1e-6f) {
    Debug::LogError("PolygonCollider2D on '" + gameObject().name() + "': an outline needs three or more points" +
                    " enclosing some area (got " + std::to_string(points.size()) + " points)");
    return false;
  }
  points_ = std::move(points);
  MarkShapeChanged();
  return true;
}

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
  t.Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
      .Property("offset", &Collider2D::offset, &Collider2D::SetOffset)
      .Property("friction", &Collider2D::friction, &Collider2D::SetFriction)
      .Property("bounciness", &Collider2D::bounciness, &Collider2D::SetBounciness);
}

}  // namespace eng
