/*
 * Holds the settings of a 2D body and forwards changes and motion to the Box2D body that World2D
 * keeps in the record. Setters write the field and then notify the world if a record exists.
 * Motion setters and forces act on Dynamic bodies only; without a live body, velocities and
 * impulses wait in the pending fields. Angles are in degrees on this side and in radians inside
 * Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/World2D.h"

namespace eng {
namespace {
detail::World2D* W() { return detail::World2D::Current(); }
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (record_)
    if (auto* w = W()) w->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
  if (auto* w = W()) w->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (auto* w = W()) w->RemoveBody(*this);
}

void Rigidbody2D::Changed() {
  if (record_)
    if (auto* w = W()) w->BodyChanged(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  // Setting the same type again keeps pending motion; a real change discards it.
  if (bodyType_ == type) return;
  bodyType_ = type;
  pendingVelocity_ = {};
  pendingAngularVelocity_ = 0;
  Changed();
}

bool Rigidbody2D::SetMass(float mass) {
  // The negated test also refuses NaN. AddForce divides by mass_, so it must stay above 0.
  if (!(mass > 0)) {
    Debug::LogError("Rigidbody2D on '" + gameObject().name() + "': mass must be above 0, got " + std::to_string(mass));
    return false;
  }
  mass_ = mass;
  Changed();
  return true;
}

void Rigidbody2D::SetGravityScale(float s) {
  gravityScale_ = s;
  Changed();
}

void Rigidbody2D::SetLinearDrag(float d) {
  linearDrag_ = std::max(0.0f, d);
  Changed();
}

void Rigidbody2D::SetAngularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  Changed();
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
  constraints_ = c;
  Changed();
}

namespace {
// Folds "no record" and "record without a body" into one null, so callers need a single test.
b2Body* BodyOf(detail::Body2DRecord* r) { return r ? r->body : nullptr; }
}  // namespace

Vec2 Rigidbody2D::velocity() const {
  if (b2Body* b = BodyOf(record_)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
  return bodyType_ == RigidbodyType2D::Dynamic ? pendingVelocity_ : Vec2{};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (bodyType_ != RigidbodyType2D::Dynamic) return;
  // Box2D bodies can lock rotation but have no per-axis position lock, so frozen components are
  // cleared before the velocity is passed on.
  if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
  if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
  if (b2Body* b = BodyOf(record_)) b->SetLinearVelocity({v.x, v.y});
  else pendingVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
  if (b2Body* b = BodyOf(record_)) return b->GetAngularVelocity() * kRad2Deg;
  return pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float w) {
  if (bodyType_ != RigidbodyType2D::Dynamic || HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation)) return;
  // Only the Box2D call converts: 180 becomes about 3.14 radians per second. The pending value
  // stays in degrees, as angularVelocity() returns it unconverted.
  if (b2Body* b = BodyOf(record_)) b->SetAngularVelocity(w * kDeg2Rad);
  else pendingAngularVelocity_ = w;
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
  if (bodyType_ != RigidbodyType2D::Dynamic) return;
  b2Body* b = BodyOf(record_);
  if (!b) {
    // An impulse is a one-off change of velocity, so it can be queued: 6 at mass 2 adds 3. A Force
    // needs a step to act over and is not kept.
    if (mode == ForceMode2D::Impulse) pendingVelocity_ += f / mass_;
    return;
  }
  // The `true` argument wakes a sleeping body, which would otherwise ignore the force.
  if (mode == ForceMode2D::Force) b->ApplyForceToCenter({f.x, f.y}, true);
  else b->ApplyLinearImpulseToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddTorque(float t, ForceMode2D mode) {
  if (bodyType_ != RigidbodyType2D::Dynamic) return;
  if (b2Body* b = BodyOf(record_)) {
    if (mode == ForceMode2D::Force) b->ApplyTorque(t, true);
    else b->ApplyAngularImpulse(t, true);
  }
}

Vec2 Rigidbody2D::position() const {
  if (b2Body* b = BodyOf(record_)) return {b->GetPosition().x, b->GetPosition().y};
  Vec3 p = transform().position();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  if (b2Body* b = BodyOf(record_)) return b->GetAngle() * kRad2Deg;
  // The angle is read from where the turned X axis points in the XY plane, giving -180 to 180.
  // Box2D's own angle is not wrapped, so one extra turn past 90 reads as 450 from a live body.
  Vec3 x = transform().rotation() * Vec3::Right();
  return std::atan2(x.y, x.x) * kRad2Deg;
}

void Rigidbody2D::MovePosition(Vec2 p) {
  if (!record_) {
    // The 2D target has no depth, so the object's current Z is kept.
    Vec3 cur = transform().position();
    transform().SetPosition({p.x, p.y, cur.z});
    return;
  }
  record_->hasTarget = true;
  record_->target = p;
}

bool Rigidbody2D::IsAwake() const {
  b2Body* b = BodyOf(record_);
  return b && b->IsAwake();
}

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
  t.Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
      .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass)
      .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
      .Property("linearDrag", &Rigidbody2D::linearDrag, &Rigidbody2D::SetLinearDrag)
      .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag)
      .Property("constraints", &Rigidbody2D::constraints, &Rigidbody2D::SetConstraints);
}

}  // namespace eng
