/*
 * Keeps the component's settings and passes them to the current World3D, which holds the Bullet
 * body behind record_. Setters store the value first and then notify the world, but only once a
 * record exists. Velocity, force and torque calls follow the same split: with a live body they act
 * on Bullet and wake it, and without one they go into the pending fields. MovePosition and
 * MoveRotation instead leave a target in the record. Reads prefer the live body and fall back on
 * the transform or the pending values.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/World3D.h"

namespace eng {
namespace {
btVector3 B(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
detail::World3D* W() { return detail::World3D::Current(); }
}  // namespace

Rigidbody::~Rigidbody() {
  // A null record_ means the world holds nothing for this component. W() is checked as well
  // because there may be no current world at destruction.
  if (record_)
    if (auto* w = W()) w->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  if (auto* w = W()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (auto* w = W()) w->RemoveBody(*this);
}

void Rigidbody::Changed() {
  if (record_)
    if (auto* w = W()) w->BodySettingsChanged(*this);
}

bool Rigidbody::SetMass(float mass) {
  // Negated so that NaN is refused too: NaN > 0 is false, while a test for mass <= 0 would let it
  // through. AddForce divides by mass_ and relies on it being above 0.
  if (!(mass > 0)) {
    Debug::LogError("Rigidbody on '" + gameObject().name() + "': mass must be above 0, got " + std::to_string(mass));
    return false;
  }
  mass_ = mass;
  Changed();
  return true;
}

void Rigidbody::SetDrag(float d) {
  // Negative drag becomes 0. So does NaN, because std::max returns its first argument when the
  // comparison fails.
  drag_ = std::max(0.0f, d);
  Changed();
}

void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  Changed();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Repeating the current value must not reach the next lines, which would wipe motion that is
  // still pending.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Motion asked for before the switch is dropped in both directions, so a force queued while
  // dynamic cannot resurface after a spell as kinematic.
  pendingVelocity_ = pendingAngularVelocity_ = pendingForce_ = pendingTorque_ = Vec3{};
  if (record_)
    if (auto* w = W()) w->BodyKinematicChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Bits outside FreezeRotation are kept, so position freezes survive either call.
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetection_ = mode;
  Changed();
}

namespace {
// Zeroes the components of v along frozen axes; `rotation` picks which group of flags counts. With
// FreezePositionY set, (1, 2, 3) becomes (1, 0, 3).
Vec3 Keep(Vec3 v, RigidbodyConstraints c, bool rotation) {
  using RC = RigidbodyConstraints;
  if (HasFlag(c, rotation ? RC::FreezeRotationX : RC::FreezePositionX)) v.x = 0;
  if (HasFlag(c, rotation ? RC::FreezeRotationY : RC::FreezePositionY)) v.y = 0;
  if (HasFlag(c, rotation ? RC::FreezeRotationZ : RC::FreezePositionZ)) v.z = 0;
  return v;
}
}  // namespace

Vec3 Rigidbody::velocity() const {
  // A record can exist without a Bullet body, so both are tested before each use.
  if (record_ && record_->body) return V(record_->body->getLinearVelocity());
  return isKinematic_ ? Vec3{} : pendingVelocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (isKinematic_) return;  // a kinematic body goes where its transform goes
  v = Keep(v, constraints_, false);
  if (record_ && record_->body) {
    record_->body->setLinearVelocity(B(v));
    // Bullet does not wake a sleeping body when its velocity is set, so without this the body
    // would stay put.
    record_->body->activate(true);
  } else {
    pendingVelocity_ = v;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (record_ && record_->body) return V(record_->body->getAngularVelocity());
  return isKinematic_ ? Vec3{} : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (isKinematic_) return;
  w = Keep(w, constraints_, true);
  if (record_ && record_->body) {
    record_->body->setAngularVelocity(B(w));
    record_->body->activate(true);
  } else {
    pendingAngularVelocity_ = w;
  }
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* body = record_ ? record_->body.get() : nullptr;
  if (!body) {
    // Forces stay forces, while impulses turn into velocity at once. With mass 2, an Acceleration
    // of 3 queues a force of 6 and an Impulse of 6 adds a velocity of 3. Later mass changes do not
    // rescale what is already queued.
    switch (mode) {
      case ForceMode::Force: pendingForce_ += f; break;
      case ForceMode::Acceleration: pendingForce_ += f * mass_; break;
      case ForceMode::Impulse: pendingVelocity_ += Keep(f / mass_, constraints_, false); break;
      case ForceMode::VelocityChange: pendingVelocity_ += Keep(f, constraints_, false); break;
    }
    return;
  }
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(B(f)); break;
    case ForceMode::Acceleration: body->applyCentralForce(B(f * mass_)); break;
    case ForceMode::Impulse: body->applyCentralImpulse(B(f)); break;
    // Bullet divides the impulse by the body's mass, so multiplying by mass here leaves a change
    // of f whatever the mass.
    case ForceMode::VelocityChange: body->applyCentralImpulse(B(f * mass_)); break;
  }
  body->activate(true);
}

// rotation() reads the live body when there is one, so the local force follows the simulated
// orientation.
void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* body = record_ ? record_->body.get() : nullptr;
  if (!body) {
    // Before the body exists its inertia is unknown: treat torques as spin changes.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) pendingTorque_ += t;
    else pendingAngularVelocity_ += Keep(t, constraints_, true);
    return;
  }
  switch (mode) {
    case ForceMode::Force: body->applyTorque(B(t)); break;
    case ForceMode::Acceleration: {
      // The torque for a wanted angular acceleration is inertia times acceleration, and Bullet
      // supplies the inverse tensor, so it is inverted back. When rotation is locked that tensor
      // can be singular and has no inverse; the torque is then skipped.
      btMatrix3x3 inv = body->getInvInertiaTensorWorld();
      if (inv.determinant() != 0) body->applyTorque(inv.inverse() * B(t));
      break;
    }
    case ForceMode::Impulse: body->applyTorqueImpulse(B(t)); break;
    case ForceMode::VelocityChange:
      // Setting the velocity bypasses Bullet's angular factor, so it is multiplied in here; an
      // axis with factor 0 gains no spin.
      body->setAngularVelocity(body->getAngularVelocity() + B(t) * body->getAngularFactor());
      break;
  }
  body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* body = record_ ? record_->body.get() : nullptr;
  if (!body) {
    // With no body there is no centre of mass to measure from, so only the linear part is queued
    // and p is unused.
    AddForce(f, mode);
    return;
  }
  // Bullet wants the offset from the centre of mass in world axes. A push through the centre has
  // offset 0 and causes no spin.
  btVector3 rel = B(p) - body->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body->applyForce(B(f), rel); break;
    case ForceMode::Acceleration: body->applyForce(B(f * mass_), rel); break;
    case ForceMode::Impulse: body->applyImpulse(B(f), rel); break;
    case ForceMode::VelocityChange: body->applyImpulse(B(f * mass_), rel); break;
  }
  body->activate(true);
}

Vec3 Rigidbody::position() const {
  if (record_ && record_->body) return V(record_->body->getWorldTransform().getOrigin());
  return transform().position();
}

Quat Rigidbody::rotation() const {
  if (record_ && record_->body) {
    btQuaternion q = record_->body->getWorldTransform().getRotation();
    return {q.x(), q.y(), q.z(), q.w()};
  }
  return transform().rotation();
}

void Rigidbody::MovePosition(Vec3 p) {
  if (!record_) {
    transform().SetPosition(p);
    return;
  }
  // Only the latest target is kept: a second call before the world consumes it replaces the first.
  record_->hasTargetPosition = true;
  record_->targetPosition = p;
}

void Rigidbody::MoveRotation(Quat q) {
  if (!record_) {
    transform().SetRotation(q);
    return;
  }
  record_->hasTargetRotation = true;
  record_->targetRotation = q.Normalized();
}

bool Rigidbody::IsSleeping() const {
  if (isKinematic_) return false;
  if (record_ && record_->body) return !record_->body->isActive();
  return sleepRequested_;
}

void Rigidbody::Sleep() {
  if (isKinematic_) return;
  if (record_ && record_->body) {
    // Velocities are cleared before sleeping, so a later wake-up does not resume the old motion.
    record_->body->setLinearVelocity(btVector3(0, 0, 0));
    record_->body->setAngularVelocity(btVector3(0, 0, 0));
    record_->body->setActivationState(ISLAND_SLEEPING);
  } else {
    sleepRequested_ = true;
  }
}

void Rigidbody::WakeUp() {
  // Cleared in every state, so an earlier Sleep() made before the body existed no longer counts.
  sleepRequested_ = false;
  if (record_ && record_->body && !isKinematic_) record_->body->activate(true);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  // Access goes through the setters, so values written by reflection get the same mass check, drag
  // clamps and world notifications as calls from code.
  t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
      .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
      .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
      .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
      .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
      .Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints)
      .Property("collisionDetectionMode", &Rigidbody::collisionDetectionMode, &Rigidbody::SetCollisionDetectionMode);
}

}  // namespace eng
