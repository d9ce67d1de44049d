#include "kits/character/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kits {
namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;

eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void CharacterController::Awake() {
  if (!Ready()) return;
  // Trigger volumes report bodies: a kinematic one follows the controller's moves.
  if (!GetComponent<eng::Rigidbody>()) {
    auto* rb = gameObject().AddComponent<eng::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
  }
}

bool CharacterController::Ready() {
  if (ready_) return true;
  auto* c = GetComponent<eng::CapsuleCollider>();
  if (!c || c->direction() != 1) {
    if (!warned_)
      eng::Debug::LogError("CharacterController on '" + gameObject().name() +
                           "' needs an upright CapsuleCollider (direction 1) on its object; it does not move");
    warned_ = true;
    return false;
  }
  float r = c->radius();
  float half = std::max(0.0f, c->height() * 0.5f - r);
  capsule_.radius = r;
  capsule_.bottom = c->center() - eng::Vec3::Up() * half;
  capsule_.top = c->center() + eng::Vec3::Up() * half;
  ready_ = true;
  return true;
}

bool CharacterController::Walkable(eng::Vec3 n) const {
  return n.y >= std::cos(std::clamp(slopeLimit, 0.0f, 89.0f) * eng::kDeg2Rad) - 1e-4f;
}

bool CharacterController::GroundUnder(const eng::RaycastHit& hit) const {
  // Landing on the edge of a step touches its corner, whose normal leans: what counts is the
  // surface just beyond the corner, straight below.
  eng::Vec3 away = Flat(hit.normal);
  if (away.SqrMagnitude() < kTiny) return false;
  eng::Vec3 origin = hit.point - away.Normalized() * 0.02f + eng::Vec3::Up() * 0.1f;
  eng::RaycastHit h;
  // A thin sweep rather than a ray: rays lose precision on very large boxes.
  if (!eng::Physics::SphereCast(origin, 0.01f, eng::Vec3::Down(), h, 0.15f, eng::Physics::kDefaultRaycastLayers,
                                eng::QueryTriggerInteraction::Ignore, &transform()))
    return false;
  // Only a step it may climb: no higher than the step offset above where it set off.
  return Walkable(h.normal) && h.point.y <= moveStartFoot_ + std::max(0.0f, stepOffset) + skinWidth;
  return false;
}

bool CharacterController::Sweep(eng::Vec3 from, eng::Vec3 motion, eng::RaycastHit& hit) const {
  float len = motion.Magnitude();
  if (len < kTiny) return false;
  return eng::Physics::CapsuleCast(from + capsule_.bottom, from + capsule_.top, capsule_.radius, motion / len, hit,
                                   len + skinWidth, eng::Physics::kDefaultRaycastLayers,
                                   eng::QueryTriggerInteraction::Ignore, &transform());
}

eng::Vec3 CharacterController::SlideSideways(eng::Vec3 pos, eng::Vec3 motion, bool climb) {
  eng::Vec3 remaining = motion;
  for (int i = 0; i < kSlideIterations && remaining.SqrMagnitude() > kTiny * kTiny; ++i) {
    eng::RaycastHit hit;
    if (!Sweep(pos, remaining, hit)) {
      pos += remaining;
      break;
    }
    touched_ = true;
    float len = remaining.Magnitude();
    eng::Vec3 dir = remaining / len;
    float travel = std::clamp(hit.distance - skinWidth, 0.0f, len);
    pos += dir * travel;
    remaining = dir * (len - travel);
    eng::Vec3 n = hit.normal;
    if (climb && Walkable(n)) {
      // Up (or down) the slope: keep going along its surface.
      remaining = remaining - n * eng::Vec3::Dot(remaining, n);
    } else {
      // A wall: only the part of the move along it is left, and never up it.
      hitWall_ = true;
      eng::Vec3 wall = Flat(n);
      if (wall.SqrMagnitude() < kTiny) break;
      wall = wall.Normalized();
      remaining = Flat(remaining);
      float into = eng::Vec3::Dot(remaining, wall);
      if (into < 0) remaining = remaining - wall * into;
    }
  }
  return pos;
}

eng::Vec3 CharacterController::Descend(eng::Vec3 pos, float distance, float snap) {
  // Down by `distance`; within a further `snap` the controller keeps to the ground it walks on
  // (down steps and slopes) instead of taking off.
  grounded_ = false;
  groundNormal_ = eng::Vec3::Up();
  eng::Vec3 remaining = eng::Vec3::Down() * (distance + snap);
  float free = distance;  // what may be covered without ground under it
  for (int i = 0; i < kSlideIterations && remaining.SqrMagnitude() > kTiny * kTiny; ++i) {
    eng::RaycastHit hit;
    float len = remaining.Magnitude();
    eng::Vec3 dir = remaining / len;
    if (!Sweep(pos, remaining, hit)) {
      pos += dir * std::min(len, std::max(0.0f, free));
      break;
    }
    touched_ = true;
    float travel = std::clamp(hit.distance - skinWidth, 0.0f, len);
    if (Walkable(hit.normal) || GroundUnder(hit)) {
      pos += dir * travel;
      grounded_ = true;
      groundNormal_ = hit.normal;
      break;
    }
    // Too steep to stand on: slide down along it.
    if (travel > free) {
      pos += dir * std::max(0.0f, free);
      break;
    }
    pos += dir * travel;
    free -= travel;
    remaining = dir * (len - travel);
    remaining = remaining - hit.normal * eng::Vec3::Dot(remaining, hit.normal);
    free = std::min(free, remaining.Magnitude());
  }
  return pos;
}

bool CharacterController::Move(eng::Vec3 motion) {
  if (!Ready()) return false;
  touched_ = false;
  hitWall_ = false;
  bool wasGrounded = grounded_;
  eng::Vec3 pos = transform().position();
  moveStartFoot_ = pos.y + capsule_.bottom.y - capsule_.radius;
  eng::Vec3 side = Flat(motion);
  float rise = std::max(0.0f, motion.y);
  float fall = std::max(0.0f, -motion.y);

  // 1. Up: the jump's rise, plus the step height when walking on the ground.
  float lift = rise + (wasGrounded && side.SqrMagnitude() > kTiny * kTiny ? std::max(0.0f, stepOffset) : 0.0f);
  float lifted = 0;
  if (lift > 0) {
    eng::RaycastHit hit;
    lifted = lift;
    if (Sweep(pos, eng::Vec3::Up() * lift, hit)) {
      lifted = std::clamp(hit.distance - skinWidth, 0.0f, lift);
      if (rise > 0 && lifted < rise) verticalSpeed_ = std::min(verticalSpeed_, 0.0f);  // head hit a ceiling
    }
    pos += eng::Vec3::Up() * lifted;
  }
  float stepLift = std::max(0.0f, lifted - rise);

  // 2. Along the ground: up slopes it can walk, along walls it cannot.
  pos = SlideSideways(pos, side, true);

  // 3. Down: the step lift again, the fall, and a snap to the ground while walking.
  float snap = wasGrounded && rise <= 0 ? std::max(0.0f, stepOffset) + skinWidth : skinWidth;
  pos = Descend(pos, stepLift + fall, snap);

  transform().SetPosition(pos);
  return touched_;
}

void CharacterController::FixedUpdate() {
  if (!Ready()) return;
  float dt = eng::Time::fixedDeltaTime();
  VehicleControls c = Controls();

  // Turning on the spot or on the move.
  float turn = TurnStep(c, dt);
  if (std::fabs(turn) > 1e-5f) {
    float yaw = transform().eulerAngles().y + turn;
    transform().SetRotation(eng::Quat::Euler(0, yaw, 0));
  }
  float ahead = c.throttle - c.brake;
  // The run button runs ahead on its own (one thumb on a touch screen).
  if (c.run && ahead <= 0 && c.brake <= 0) ahead = 1;
  float want = ahead >= 0 ? ahead * (c.run ? runSpeed : walkSpeed) : ahead * backSpeed;
  float accel = acceleration * (grounded_ ? 1.0f : airControl);
  forwardSpeed_ += std::clamp(want - forwardSpeed_, -accel * dt, accel * dt);

  if (grounded_) {
    verticalSpeed_ = 0;
    if (c.jump && !jumpHeld_) {
      verticalSpeed_ = jumpSpeed;
      grounded_ = false;
    }
  }
  jumpHeld_ = c.jump;
  if (!grounded_) verticalSpeed_ -= gravity * dt;

  eng::Vec3 forward = Flat(transform().forward());
  forward = forward.SqrMagnitude() > kTiny ? forward.Normalized() : eng::Vec3::Forward();
  eng::Vec3 before = transform().position();
  Move(forward * (forwardSpeed_ * dt) + eng::Vec3::Up() * (verticalSpeed_ * dt));
  velocity_ = (transform().position() - before) / dt;
  // Landed, or stopped by a wall: the speed follows what really happened.
  if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
  if (hitWall_) {
    float along = eng::Vec3::Dot(Flat(velocity_), forward);
    if (std::fabs(along) < std::fabs(forwardSpeed_)) forwardSpeed_ = along;
  }
}

float CharacterController::TurnStep(const VehicleControls& c, float dt) {
  if (hasDriver()) {
    // A driver steers in proportion to its heading error: it gets the full rate at once.
    playerSteer_ = 0;
    return c.steer * turnSpeed * dt;
  }
  // Towards the held steer; letting go (or turning the other way) goes back twice as fast.
  float ramp = std::max(steerRamp, 1e-3f);
  bool easing = std::fabs(c.steer) > std::fabs(playerSteer_) && c.steer * playerSteer_ >= 0;
  float rate = (easing ? 1.0f : 2.0f) / ramp;
  playerSteer_ += std::clamp(c.steer - playerSteer_, -rate * dt, rate * dt);
  return playerSteer_ * playerTurnSpeed * dt;
}

void CharacterController::Reflect(eng::TypeBuilder<CharacterController>& t) {
  using CC = CharacterController;
  t.Field("walkSpeed", &CC::walkSpeed, eng::InRange(0.0f, 100.0f))
      .Field("runSpeed", &CC::runSpeed, eng::InRange(0.0f, 100.0f))
      .Field("backSpeed", &CC::backSpeed, eng::InRange(0.0f, 100.0f))
      .Field("turnSpeed", &CC::turnSpeed, eng::InRange(0.0f, 2000.0f))
      .Field("playerTurnSpeed", &CC::playerTurnSpeed, eng::InRange(0.0f, 2000.0f))
      .Field("steerRamp", &CC::steerRamp, eng::InRange(0.0f, 5.0f))
      .Field("acceleration", &CC::acceleration, eng::AboveAndUpTo(0.0f, 1000.0f))
      .Field("airControl", &CC::airControl, eng::InRange(0.0f, 1.0f))
      .Field("jumpSpeed", &CC::jumpSpeed, eng::InRange(0.0f, 100.0f))
      .Field("gravity", &CC::gravity, eng::InRange(0.0f, 200.0f))
      .Field("slopeLimit", &CC::slopeLimit, eng::InRange(0.0f, 89.0f))
      .Field("stepOffset", &CC::stepOffset, eng::InRange(0.0f, 5.0f))
      .Field("skinWidth", &CC::skinWidth, eng::InRange(0.001f, 0.5f))
      .Field("playerControlled", &CC::playerControlled);
}

}  // namespace kits
