#include "kits/flight/FlightController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kits {
namespace {

using eng::Vec3;

float SmoothStep(float a, float b, float x) {
  float t = b > a ? std::clamp((x - a) / (b - a), 0.0f, 1.0f) : (x >= b ? 1.0f : 0.0f);
  return t * t * (3 - 2 * t);
}
float Deg(float rad) { return rad * eng::kRad2Deg; }

}  // namespace

eng::Rigidbody* FlightController::body() const { return body_.Get(); }

void FlightController::Awake() {
  power_ = std::clamp(startPower, 0.0f, 1.0f);
  Ready();
}

bool FlightController::Ready() {
  if (body_) return true;
  eng::Rigidbody* rb = GetComponent<eng::Rigidbody>();
  if (!rb && transform().parent()) rb = transform().parent()->gameObject().GetComponent<eng::Rigidbody>();
  if (!rb) {
    if (!warned_)
      eng::Debug::LogError("FlightController on '" + gameObject().name() +
                           "' needs a Rigidbody on its object or its parent; it does not fly");
    warned_ = true;
    return false;
  }
  body_ = rb;
  return true;
}

float FlightController::LiftCoefficient(float angleDeg, float speed) const {
  // Straight and level at the take-off speed the wings carry the weight (1); more angle to
  // the air gives more, up to the stall angle, past which the lift falls away.
  float cl = 1.0f + angleDeg / 8.0f;
  float peak = 1.0f + stallAngle / 8.0f;
  if (angleDeg > stallAngle) cl = peak * std::max(0.25f, 1.0f - (angleDeg - stallAngle) / 10.0f);
  cl = std::max(cl, -1.0f);
  // Below the stall speed the air no longer follows the wing.
  float carry = 0.15f + 0.85f * SmoothStep(stallSpeed * 0.9f, stallSpeed, speed);
  return cl * carry;
}

void FlightController::Gear(eng::Rigidbody& rb, const VehicleControls& c, float dt) {
  const eng::Transform& t = transform();
  Vec3 up = t.up(), fwd = t.forward(), right = t.right();
  Vec3 v = rb.velocity(), w = rb.angularVelocity(), centre = rb.position();
  const float g = std::max(0.1f, -eng::Physics::gravity().y);
  const float len = std::max(0.05f, gearLength);
  // The weight each leg carries standing still: the legs ahead of the centre and those behind
  // it share it by their levers, so that at rest every leg is pressed in by a third of its
  // length and the aeroplane stands level.
  int front = 0, rear = 0;
  float zFront = 0, zRear = 0;
  for (const Vec3& p : gearPoints) {
    if (p.z > 0) { ++front; zFront += p.z; } else { ++rear; zRear += p.z; }
  }
  float frontShare = 0.5f;
  if (front && rear) {
    zFront /= front;
    zRear /= rear;
    frontShare = zFront - zRear > 1e-3f ? -zRear / (zFront - zRear) : 0.5f;
  } else {
    frontShare = front ? 1.0f : 0.0f;
  }
  grounded_ = false;
  for (const Vec3& local : gearPoints) {
    const float share = rb.mass() * (local.z > 0 ? frontShare / static_cast<float>(std::max(1, front))
                                                 : (1 - frontShare) / static_cast<float>(std::max(1, rear)));
    const float k = std::max(share, rb.mass() * 0.02f) * g / (0.33f * len);
    const float damping = 2.0f * std::sqrt(k * std::max(share, rb.mass() * 0.02f)) * 0.7f;
    Vec3 p = t.TransformPoint(local);
    // The wheel: a small ball swept down the leg (a sweep stays exact on the largest ground).
    const float ball = std::min(0.2f, len * 0.5f);
    eng::RaycastHit best;
    if (!eng::Physics::SphereCast(p, ball, -up, best, len - ball, eng::Physics::kDefaultRaycastLayers,
                                  eng::QueryTriggerInteraction::Ignore, &rb.transform()))
      continue;
    best.distance += ball;  // from the leg's top to the ground under the wheel
    grounded_ = true;
    float compression = len - best.distance;
    Vec3 pv = v + Vec3::Cross(w, p - centre);
    float closing = Vec3::Dot(pv, up);
    float push = std::max(0.0f, k * compression - damping * closing);
    Vec3 wheel = p - up * best.distance;
    rb.AddForceAtPosition(up * push, wheel);
    // The wheels roll along the nose and grip sideways; the brakes hold them back.
    float side = Vec3::Dot(pv, right);
    float grip = std::min(std::fabs(side) * share / std::max(dt, 1e-3f) * 0.5f, push * 1.2f);
    Vec3 force = right * (side > 0 ? -grip : grip);
    float along = Vec3::Dot(pv, fwd);
    // With the engine idle a slow aeroplane holds on its brakes (it does not creep).
    float braking = std::clamp(c.handbrake, 0.0f, 1.0f);
    if (power_ < 0.02f && std::fabs(along) < 1.5f) braking = 1;
    float resist = push * (0.015f + (brakeDeceleration / g) * braking);
    resist = std::min(resist, std::fabs(along) * share / std::max(dt, 1e-3f));
    force += fwd * (along > 0 ? -resist : resist);
    rb.AddForceAtPosition(force, wheel);
  }
}

float FlightController::pitchAngle() const {
  return Deg(std::asin(std::clamp(transform().forward().y, -1.0f, 1.0f)));
}

float FlightController::bankAngle() const {
  return Deg(std::asin(std::clamp(-transform().right().y, -1.0f, 1.0f)));
}

namespace {

/// Moves `now` towards `want` by at most `step`; letting go (want 0) or reversing is twice as
/// quick, so the aeroplane answers a change of mind at once.
float Ramp(float now, float want, float step) {
  if (std::fabs(want) < std::fabs(now) || want * now < 0) step *= 2;
  return now + std::clamp(want - now, -step, step);
}

}  // namespace

VehicleControls FlightController::Assisted(const VehicleControls& raw, float dt) {
  VehicleControls c = raw;
  const float step = dt / std::max(0.01f, inputRampTime);
  rampPitch_ = Ramp(rampPitch_, raw.pitch, step);
  rampRoll_ = Ramp(rampRoll_, raw.roll, step);
  if (grounded_) {
    holdingHeight_ = false;
    // On the wheels the stick steers and lifts the nose as it always does, ramped in.
    c.pitch = rampPitch_;
    c.roll = rampRoll_;
    return c;
  }
  // Slow, the nose may go up less: near the stall speed it is held level, so holding the
  // stick back cannot stall the wings.
  const float climbRoom = SmoothStep(stallSpeed * 1.1f, stallSpeed + 0.8f * (takeOffSpeed - stallSpeed), airSpeed_);
  float pitchWant = rampPitch_ * maxPitchAngle * (rampPitch_ > 0 ? climbRoom : 1.0f);
  // Stick centred: hold the height the aeroplane had when it was let go.
  const float y = transform().position().y;
  if (std::fabs(rampPitch_) > 0.02f || !holdingHeight_) holdHeight_ = y;
  holdingHeight_ = std::fabs(rampPitch_) <= 0.02f;
  if (holdingHeight_) pitchWant = std::clamp((holdHeight_ - y) * 0.5f, -5.0f, 5.0f * climbRoom);
  // Too slow to hold it (the engine cut), it glides down rather than stalling.
  if (airSpeed_ < stallSpeed * 1.15f) {
    pitchWant = std::min(pitchWant, -4.0f);
    holdHeight_ = y;
  }
  const float bankWant = rampRoll_ * maxBankAngle;
  const float bank = bankAngle();
  // Upside down (a level started that way, a tumble) the wings come round first.
  const float upright = transform().up().y;
  c.roll = std::clamp((bankWant - bank) / 15.0f, -1.0f, 1.0f);
  if (upright < 0) c.roll = bank >= 0 ? -1.0f : 1.0f;
  // A banked wing lifts less upwards: a little more elevator in the turn.
  // The angle asked for is that of the flight path: let go, the aeroplane holds its height
  // rather than climbing away as it gathers speed.
  const Vec3 v = body_ ? body_->velocity() : transform().forward();
  const float path = v.SqrMagnitude() > 1.0f ? Deg(std::asin(std::clamp(v.Normalized().y, -1.0f, 1.0f))) : pitchAngle();
  c.pitch = std::clamp((pitchWant - path) / 8.0f + std::fabs(bank) / 90.0f, -1.0f, 1.0f);
  if (upright < 0.3f) c.pitch = 0;
  return c;
}

void FlightController::FixedUpdate() {
  if (!Ready()) return;
  eng::Rigidbody& rb = *body_;
  if (rb.isKinematic()) return;
  float dt = eng::Time::fixedDeltaTime();
  VehicleControls c = Controls();
  if (flightAssist && !hasDriver()) c = Assisted(c, dt);
  power_ = std::clamp(power_ + c.thrust * spoolRate * dt, 0.0f, 1.0f);

  const eng::Transform& t = transform();
  Vec3 fwd = t.forward(), up = t.up(), right = t.right();
  Vec3 v = rb.velocity();
  float speed = v.Magnitude();
  airSpeed_ = Vec3::Dot(v, fwd);
  const float g = std::max(0.1f, -eng::Physics::gravity().y);
  const float m = rb.mass();

  Gear(rb, c, dt);

  // Engine.
  rb.AddForce(fwd * (m * thrustAcceleration * power_));

  // Wings: lift across the air flow, growing with the square of the air speed.
  float angle = 0;
  liftRatio_ = 0;
  stalled_ = false;
  if (speed > 0.5f) {
    Vec3 flow = v / speed;
    angle = Deg(std::atan2(-Vec3::Dot(v, up), std::max(0.01f, airSpeed_)));
    float cl = airSpeed_ > 0 ? LiftCoefficient(angle, airSpeed_) : 0.0f;
    stalled_ = !grounded_ && (airSpeed_ < stallSpeed || angle > stallAngle);
    float q = airSpeed_ > 0 ? (airSpeed_ / std::max(1.0f, takeOffSpeed)) * (airSpeed_ / std::max(1.0f, takeOffSpeed)) : 0;
    Vec3 liftDir = Vec3::Cross(flow, right);
    if (liftDir.SqrMagnitude() > 1e-6f) {
      liftDir = liftDir.Normalized();
      float lift = m * g * q * cl;
      liftRatio_ = lift / (m * g);
      rb.AddForce(liftDir * lift);
    }
    // Drag: the engine's full power balances it at the top speed; lift costs a little more.
    float drag = m * thrustAcceleration * (speed / std::max(1.0f, maxSpeed)) * (speed / std::max(1.0f, maxSpeed)) *
                 (1.0f + 0.08f * cl * cl);
    rb.AddForce(-flow * drag);
    // The fin keeps the aeroplane from flying sideways.
    if (!grounded_) rb.AddForce(-right * (Vec3::Dot(v, right) * m * 1.5f * std::min(1.0f, q)));
  }

  // Turning: the control surfaces work with the air speed; the tail turns the nose into the
  // flow; on the ground the nose wheel steers.
  float authority = std::clamp(airSpeed_ / std::max(1.0f, takeOffSpeed * 0.6f), 0.0f, 1.0f);
  Vec3 w = rb.angularVelocity();
  if (!grounded_) {
    Vec3 target = Vec3::Cross(fwd, up) * (c.pitch * pitchRate * eng::kDeg2Rad * authority) +
                  Vec3::Cross(up, right) * (c.roll * rollRate * eng::kDeg2Rad * authority) +
                  Vec3::Cross(fwd, right) * (c.yaw * yawRate * eng::kDeg2Rad * authority);
    if (speed > 1.0f) target += Vec3::Cross(fwd, v / speed) * (3.0f * std::min(1.0f, authority + 0.3f));
    if (std::fabs(c.roll) < 0.1f) {
      // Wings back to level: roll towards the side that is up.
      float bank = std::asin(std::clamp(-right.y, -1.0f, 1.0f));
      target += Vec3::Cross(up, right) * (-bank * autoLevel);
    }
    w = w + (target - w) * std::min(1.0f, 5.0f * dt);
  } else {
    // Rolling on the wheels: the legs hold pitch and roll; steering turns about the vertical,
    // and near the take-off speed the elevator can lift the nose.
    float steer = std::fabs(c.yaw) > std::fabs(c.roll) ? c.yaw : c.roll;
    float rolling = std::clamp(std::fabs(airSpeed_) / 4.0f, 0.0f, 1.0f) * (airSpeed_ < 0 ? -1.0f : 1.0f);
    float yawWant = steer * groundSteerRate * eng::kDeg2Rad * rolling;
    float yawNow = Vec3::Dot(w, up);
    w = w + up * ((yawWant - yawNow) * std::min(1.0f, 8.0f * dt));
    if (airSpeed_ > takeOffSpeed * 0.8f && c.pitch > 0)
      w = w + Vec3::Cross(fwd, up) * (c.pitch * pitchRate * eng::kDeg2Rad * 0.5f * std::min(1.0f, 5.0f * dt));
  }
  rb.SetAngularVelocity(w);
}

VehicleControls FlightController::AutopilotControls(const AutopilotRequest& r) const {
  VehicleControls c;
  const eng::Transform& t = transform();
  Vec3 pos = t.position(), fwd = t.forward(), right = t.right();
  Vec3 to = r.target - pos;
  Vec3 flatTo{to.x, 0, to.z}, flatFwd{fwd.x, 0, fwd.z};
  float flatDist = flatTo.Magnitude();
  float heading = 0;
  if (flatDist > 1e-3f && flatFwd.SqrMagnitude() > 1e-6f) {
    flatTo = flatTo / flatDist;
    flatFwd = flatFwd.Normalized();
    heading = Deg(std::atan2(Vec3::Cross(flatFwd, flatTo).y, Vec3::Dot(flatFwd, flatTo)));
  }
  // A speed below the take-off speed is asked of an aeroplane on the ground: a route flown at
  // it is a landing (approach, touchdown, roll-out) followed by taxiing.
  const bool landing = r.speed < takeOffSpeed;
  float cruise = std::max(r.speed, stallSpeed * 1.3f);
  // On the approach the engine may go to idle to lose speed.
  float wantPower = std::clamp(0.5f + (cruise - airSpeed_) * 0.1f, landing ? 0.0f : 0.15f, 1.0f);
  if (grounded_ && landing) {
    // Rolling out or taxiing: steer with the nose wheel, the engine and the brakes hold the
    // speed, down to the corner speed at the waypoint (about 3 m/s^2 of braking).
    c.yaw = std::clamp(heading / 20.0f, -1.0f, 1.0f);
    float want = std::min(r.speed, std::sqrt(r.cornerSpeed * r.cornerSpeed + 2.0f * 3.0f * flatDist));
    if (std::fabs(heading) > 60.0f) want = std::min(want, 4.0f);
    float error = want - airSpeed_;
    wantPower = error > 0 ? std::clamp(0.1f + error * 0.1f, 0.0f, 0.6f) : 0.0f;
    // Fast on the roll-out the brakes go on part way only, so the nose wheel keeps the
    // aeroplane straight.
    if (error < -1.0f) c.handbrake = std::clamp(-error / 4.0f, 0.0f, airSpeed_ > 15.0f ? 0.6f : 1.0f);
  } else if (grounded_) {
    // Take-off run: full power along the heading, the nose up once fast enough.
    wantPower = 1.0f;
    c.yaw = std::clamp(heading / 20.0f, -1.0f, 1.0f);
    c.pitch = airSpeed_ > takeOffSpeed ? 0.4f : 0.0f;
  } else {
    if (landing) {
      // On the approach it lines up with the runway, the line from the touchdown point on to
      // the next waypoint: it steers for a point on that line some way ahead of where it is
      // abeam, so it settles onto the centreline instead of weaving across it.
      Vec3 axis{r.next.x - r.target.x, 0, r.next.z - r.target.z};
      if (axis.SqrMagnitude() > 1.0f && flatFwd.SqrMagnitude() > 1e-6f) {
        axis = axis.Normalized();
        Vec3 rel{pos.x - r.target.x, 0, pos.z - r.target.z};
        float along = Vec3::Dot(rel, axis);
        Vec3 aim = r.target + axis * (along + std::max(150.0f, 4.0f * airSpeed_));
        Vec3 toAim{aim.x - pos.x, 0, aim.z - pos.z};
        if (toAim.SqrMagnitude() > 1e-6f) {
          toAim = toAim.Normalized();
          heading = Deg(std::atan2(Vec3::Cross(flatFwd, toAim).y, Vec3::Dot(flatFwd, toAim)));
        }
      }
    }
    float bankWant = std::clamp(heading * 2.0f, -50.0f, 50.0f);
    // A point inside the turning circle is never reached by turning: fly on, wings level,
    // until it lies far enough behind to come round to it.
    float turnRadius = std::max(airSpeed_, 1.0f) * std::max(airSpeed_, 1.0f) / (9.81f * std::tan(50.0f * eng::kDeg2Rad));
    if (std::fabs(heading) > 60.0f && flatDist < 1.5f * turnRadius) bankWant = 0;
    float bank = Deg(std::asin(std::clamp(-right.y, -1.0f, 1.0f)));
    c.roll = std::clamp((bankWant - bank) / 20.0f, -1.0f, 1.0f);
    Vec3 v = body_ ? body_->velocity() : fwd;
    float path = v.SqrMagnitude() > 1e-4f ? Deg(std::asin(std::clamp(v.Normalized().y, -1.0f, 1.0f))) : 0.0f;
    float climbWant = std::clamp(Deg(std::atan2(to.y, std::max(flatDist, 1.0f))), -10.0f, 15.0f);
    // A banked wing lifts less upwards: a little more elevator in the turn.
    c.pitch = std::clamp((climbWant - path) / 8.0f + std::fabs(bank) / 90.0f, -1.0f, 1.0f);
    c.yaw = std::clamp(heading / 45.0f, -0.5f, 0.5f);
    if (landing && to.y > -4.0f && to.y < 2.0f) {
      // The flare, the last metres above the touchdown point: the engine idle and the nose
      // held for a sink of about a metre and a half a second, so the wheels meet the ground
      // gently.
      float sink = v.y;
      c.pitch = std::clamp((-1.5f - sink) * 0.3f + std::fabs(bank) / 90.0f, -1.0f, 1.0f);
      wantPower = 0.0f;
    }
  }
  c.thrust = std::clamp((wantPower - power_) * 5.0f, -1.0f, 1.0f);
  return c;
}

VehicleControls FlightController::StopControls() const {
  // On its wheels: the engine to idle and the wheel brakes on. In the air it flies on, wings
  // level, at the power it has.
  VehicleControls stop;
  if (grounded_) {
    stop.thrust = -1;
    stop.handbrake = 1;
  }
  return stop;
}

void FlightController::Reflect(eng::TypeBuilder<FlightController>& t) {
  using FC = FlightController;
  t.Field("takeOffSpeed", &FC::takeOffSpeed, eng::AboveAndUpTo(0.0f, 500.0f))
      .Field("stallSpeed", &FC::stallSpeed, eng::InRange(0.0f, 500.0f))
      .Field("stallAngle", &FC::stallAngle, eng::InRange(1.0f, 60.0f))
      .Field("maxSpeed", &FC::maxSpeed, eng::AboveAndUpTo(0.0f, 1000.0f))
      .Field("thrustAcceleration", &FC::thrustAcceleration, eng::InRange(0.0f, 200.0f))
      .Field("spoolRate", &FC::spoolRate, eng::InRange(0.0f, 100.0f))
      .Field("startPower", &FC::startPower, eng::InRange(0.0f, 1.0f))
      .Field("pitchRate", &FC::pitchRate, eng::InRange(0.0f, 720.0f))
      .Field("rollRate", &FC::rollRate, eng::InRange(0.0f, 720.0f))
      .Field("yawRate", &FC::yawRate, eng::InRange(0.0f, 720.0f))
      .Field("groundSteerRate", &FC::groundSteerRate, eng::InRange(0.0f, 720.0f))
      .Field("autoLevel", &FC::autoLevel, eng::InRange(0.0f, 20.0f))
      .Field("brakeDeceleration", &FC::brakeDeceleration, eng::InRange(0.0f, 100.0f))
      .Field("gearLength", &FC::gearLength, eng::AboveAndUpTo(0.0f, 20.0f))
      .Field("gearPoints", &FC::gearPoints)
      .Field("playerControlled", &FC::playerControlled)
      .Field("flightAssist", &FC::flightAssist)
      .Field("maxPitchAngle", &FC::maxPitchAngle, eng::InRange(1.0f, 89.0f))
      .Field("maxBankAngle", &FC::maxBankAngle, eng::InRange(1.0f, 89.0f))
      .Field("inputRampTime", &FC::inputRampTime, eng::InRange(0.0f, 10.0f));
}

}  // namespace kits
