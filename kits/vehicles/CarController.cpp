/*
 * Drives a car each physics step by turning a set of controls into wheel forces, steering and body
 * corrections. FixedUpdate builds the chassis on first need, reads the controls, fills one
 * ChassisCommand for it, then adds drag, downforce, anti-roll and yaw damping on top. The speed
 * read early in the step is passed to the helpers, so they agree with each other. TyreGrip feeds
 * both the steering limits and the yaw damping, which keeps the two consistent. Wheel objects are
 * only moved in LateUpdate, after the physics has run.
 */
#include "kits/vehicles/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/CarKit.h"
#include "kits/vehicles/ListRules.h"

namespace kits {
namespace {
// Steering right (positive) turns the body about its up axis with this sign.
constexpr float kYawSign = 1.0f;
}  // namespace

// Each case starts from the CarTuning defaults and writes only what differs, so changing a default
// also changes the presets that leave it alone. RoadCar, for instance, overrides nothing but the
// wheel.
CarTuning CarController::PresetTuning(CarPreset preset) {
  CarTuning t;
  switch (preset) {
    case CarPreset::Custom:
    case CarPreset::RoadCar:
      t.wheel = {.radius = 0.36f, .restLength = 0.25f, .travel = 0.18f, .stiffness = 30, .damping = 0.4f,
                 .frictionSlip = 1.7f, .rollInfluence = 0.12f};
      break;
    case CarPreset::FormulaCar:
      t.maxSpeed = 72;
      t.reverseSpeed = 6;
      t.engineForce = 9000;
      t.brakeForce = 15000;
      t.handbrakeForce = 5000;
      t.steerAngleLow = 26;
      t.steerAngleHigh = 4.5f;
      t.steerSpeed = 4;
      t.downforce = 1.6f;
      t.airDrag = 0.55f;
      t.rollingResistance = 120;
      t.antiRoll = 0.8f;
      t.wheel = {.radius = 0.33f, .restLength = 0.12f, .travel = 0.08f, .stiffness = 60, .damping = 0.5f,
                 .frictionSlip = 2.4f, .rollInfluence = 0.05f};
      break;
    case CarPreset::ArmyVehicle:
      t.maxSpeed = 21;
      t.reverseSpeed = 6;
      t.engineForce = 17000;
      t.brakeForce = 32000;
      t.handbrakeForce = 16000;
      t.steerAngleLow = 30;
      t.steerAngleHigh = 10;
      t.steerSpeed = 2.5f;
      t.airDrag = 1.2f;
      t.rollingResistance = 700;
      t.antiRoll = 0.7f;
      t.frontDrive = t.rearDrive = true;
      t.wheel = {.radius = 0.6f, .restLength = 0.45f, .travel = 0.3f, .stiffness = 22, .damping = 0.45f,
                 .frictionSlip = 1.5f, .rollInfluence = 0.2f};
      break;
    case CarPreset::ParkingCar:
      t.maxSpeed = 12;
      t.reverseSpeed = 5;
      t.engineForce = 5200;
      t.brakeForce = 12000;
      t.handbrakeForce = 6000;
      t.steerAngleLow = 42;
      t.steerAngleHigh = 28;
      t.steerSpeed = 2.5f;
      t.rollingResistance = 300;
      // Both flags are written because the default is rear drive; setting frontDrive alone would
      // give four-wheel drive.
      t.frontDrive = true;
      t.rearDrive = false;
      t.wheel = {.radius = 0.34f, .restLength = 0.2f, .travel = 0.15f, .stiffness = 32, .damping = 0.45f,
                 .frictionSlip = 1.8f, .rollInfluence = 0.1f};
      break;
  }
  return t;
}

bool CarController::TakesPlayerInput() const { return controlAllowed_ && CarKit::PlayerVehicle() == this; }

// Taking control away leaves the car registered as the player vehicle; only its permission is
// withdrawn.
void CarController::SetPlayerControlled(bool on) {
  if (on) CarKit::RegisterPlayerVehicle(this);
  SetControlAllowed(on);
}

float CarController::TyreGrip(float speed) const {
  return 9.81f * std::max(0.6f, 0.75f * tuning.wheel.frictionSlip) +
         tuning.downforce * speed * speed / std::max(1.0f, chassis_.chassisMass());
}

float CarController::steerLimit() const {
  float speed = ForwardSpeed();
  float s = std::clamp(std::fabs(speed) / std::max(1.0f, tuning.maxSpeed), 0.0f, 1.0f);
  // Linear blend over speed: with 34 and 7 degrees and a top speed of 38, 19 m/s gives s = 0.5 and
  // a lock of 20.5 degrees.
  float lock = tuning.steerAngleLow + (tuning.steerAngleHigh - tuning.steerAngleLow) * s;
  // Never more lock than the tyres can turn at this speed (a little past it, to slide).
  return GripLimitedLock(lock, speed, chassis_.wheelbase(), TyreGrip(speed));
}

float CarController::playerSteerLimit() const {
  const float speed = ForwardSpeed();
  return GripLimitedLock(steerLimit(), speed, chassis_.wheelbase(), tuning.playerGripShare * TyreGrip(speed));
}

// A wheel in the air is not counted, whatever its grip value.
int CarController::slidingWheels() const {
  int n = 0;
  for (int i = 0; i < chassis_.wheelCount(); ++i)
    if (chassis_.WheelOnGround(i) && chassis_.Grip(i) < 0.75f) ++n;
  return n;
}

void CarController::Start() {
  if (playerOnStart) {
    CarKit::RegisterPlayerVehicle(this);
    controlAllowed_ = true;
  }
  if (auto* rb = GetComponent<eng::Rigidbody>())
    rb->SetCollisionDetectionMode(eng::CollisionDetectionMode::Continuous);  // no tunnelling at top speed
}

bool CarController::EnsureBuilt() {
  if (chassis_.built()) return true;
  if (failed_) return false;
  // Must come before Build, which takes tuning.wheel. A later rebuild copies the preset again and
  // discards changes made to tuning meanwhile.
  if (preset != CarPreset::Custom) tuning = PresetTuning(preset);
  std::string error;
  eng::Rigidbody* rb = GetComponent<eng::Rigidbody>();
  if (!rb) error = "needs a Rigidbody on its object";
  else if (rb->mass() <= 0) error = "needs a Rigidbody with a mass above 0";
  if (error.empty() && chassis_.Build(*rb, wheels, tuning.wheel, error)) return true;
  eng::Debug::LogError("CarController on '" + gameObject().name() + "' " + error + ": the car does nothing");
  // Remembered so that later physics steps return early instead of logging the same error again.
  failed_ = true;
  return false;
}

void CarController::FixedUpdate() {
  if (!EnsureBuilt()) return;
  chassis_.KeepAwake();
  const VehicleControls c = Controls();
  const bool parked = !hasDriver() && !TakesPlayerInput();
  const float dt = eng::Time::fixedDeltaTime();
  const float speed = ForwardSpeed();
  const CarTuning& t = tuning;

  // Neither driven nor parked leaves only the player, who gets the narrower lock and the yaw
  // damping.
  const bool player = !hasDriver() && !parked;
  // steer_ is a share of the lock, not an angle. It is multiplied by the current limit each step,
  // so a held key turns the wheels less as the car speeds up.
  steer_ = EaseSteer(steer_, parked ? 0.0f : c.steer, t.steerSpeed, dt);
  ChassisCommand cmd;
  cmd.steerRadians = steer_ * (player ? playerSteerLimit() : steerLimit()) * eng::kDeg2Rad;
  cmd.frontDrive = t.frontDrive;
  cmd.rearDrive = t.rearDrive;
  const Pedals pedals = Pedals::From(c, speed, parked);
  const float drive = pedals.drive, brake = pedals.brake;
  if (drive > 0) {
    float s = std::max(0.0f, speed) / std::max(1.0f, t.maxSpeed);
    // Force falls with the square of speed: 75% is left at half of maxSpeed and none at or beyond
    // it.
    cmd.driveForce = t.engineForce * drive * std::clamp(1.0f - s * s, 0.0f, 1.0f);
  } else if (drive < 0) {
    float s = std::max(0.0f, -speed) / std::max(1.0f, t.reverseSpeed);
    // drive is negative here, so -drive is the pedal amount and the result pushes backwards. With
    // 6500 N and a reverseSpeed of 8: 3900 N from standstill, 1950 N at 4 m/s.
    cmd.driveForce = -0.6f * t.engineForce * -drive * std::clamp(1.0f - s, 0.0f, 1.0f);
  }
  // Rolling resistance applies only while coasting, with both pedals at exactly zero.
  cmd.brakeForce = brake * t.brakeForce + (drive == 0 && brake == 0 ? t.rollingResistance : 0.0f);
  if (!parked && c.handbrake > 0.05f) {
    cmd.rearBrakeForce = t.handbrakeForce * c.handbrake;
    // A full handbrake leaves the rear wheels 55% of their grip, which lets the tail slide.
    cmd.rearGrip = 1.0f - 0.45f * c.handbrake;
    // The engine must not fight the locked rear wheels: rear drive loses all its force, four-wheel
    // drive keeps half, front drive is unaffected.
    if (t.rearDrive) cmd.driveForce = t.frontDrive ? cmd.driveForce * 0.5f : 0.0f;
  }
  chassis_.Apply(cmd);

  eng::Vec3 v = chassis_.velocity();
  float v2 = v.SqrMagnitude();
  // v times its own length gives drag that grows with speed squared and points against the motion:
  // 0.42 at 38 m/s is about 606 N.
  if (v2 > 1e-4f) chassis_.AddForce(v * (-t.airDrag * std::sqrt(v2)));
  if (t.downforce > 0) chassis_.AddForce(transform().up() * (-t.downforce * speed * speed));
  AntiRoll();
  // Uses the same 0.05 threshold as the handbrake above, so damping never works against a slide
  // the player asked for.
  if (player && c.handbrake <= 0.05f) DampYaw(cmd.steerRadians, speed, dt);
  UpdateEngine(c, speed);
  RightIfOverturned(speed, dt);
}

// An up.y of 0.3 is a tilt of about 73 degrees. One step above that, or moving faster than 2 m/s,
// restarts the count, so the two seconds must be unbroken.
void CarController::RightIfOverturned(float speed, float dt) {
  // On its side or roof and not moving for two seconds: set back on its wheels where it lies.
  if (transform().up().y > 0.3f || std::fabs(speed) > 2.0f) {
    overturned_ = 0;
    return;
  }
  overturned_ += dt;
  if (overturned_ < 2.0f) return;
  overturned_ = 0;
  eng::Vec3 fwd = transform().forward();
  fwd.y = 0;
  if (fwd.SqrMagnitude() < 1e-4f) {  // standing on its nose or tail: its roof shows the way
    fwd = transform().up() * -1.0f;
    fwd.y = 0;
  }
  if (fwd.SqrMagnitude() < 1e-4f) fwd = eng::Vec3::Forward();
  // Raised by 1.2 so that it drops onto its wheels; the velocities are cleared below so no old
  // motion carries over.
  transform().SetPositionAndRotation(transform().position() + eng::Vec3::Up() * 1.2f,
                                     eng::Quat::LookRotation(fwd.Normalized()));
  if (auto* rb = GetComponent<eng::Rigidbody>()) {
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
  }
}

void CarController::DampYaw(float steerRadians, float speed, float dt) {
  if (tuning.yawDamping <= 0) return;
  int grounded = 0;
  for (int i = 0; i < chassis_.wheelCount(); ++i) grounded += chassis_.WheelOnGround(i) ? 1 : 0;
  if (grounded < 3) return;  // in the air or tipping: leave it to the physics
  // The yaw the steered wheels ask for at this speed, within what the tyres can give.
  const float base = std::max(0.5f, chassis_.wheelbase());
  // Yaw rate of a car rolling without slip: 20 m/s, 0.05 rad and a 2.5 m wheelbase give about 0.4
  // rad/s. Speed is signed, so reversing flips the turn.
  float wanted = speed * std::tan(steerRadians) / base;
  // Sideways acceleration divided by speed is the highest yaw rate the tyres can hold: 12.5 at 20
  // m/s allows 0.625 rad/s. The floor of 2 avoids dividing by nearly zero.
  const float most = TyreGrip(speed) / std::max(2.0f, std::fabs(speed));
  wanted = std::clamp(wanted, -most, most);
  eng::Vec3 up = transform().up();
  eng::Vec3 w = chassis_.angularVelocity();
  const float yaw = eng::Vec3::Dot(w, up);
  const float excess = yaw - kYawSign * wanted;
  // Only the part about the up axis changes; pitch and roll stay. The share is capped at 1 so a
  // long step cannot overshoot: 6 with a 0.02 s step removes 12% of the excess.
  chassis_.SetAngularVelocity(w - up * (excess * std::min(1.0f, tuning.yawDamping * dt)));
}

void CarController::AntiRoll() {
  if (tuning.antiRoll <= 0) return;
  const float rate = tuning.antiRoll * tuning.wheel.stiffness * chassis_.chassisMass();
  // Half the car's weight, so a large difference in compression cannot throw the car over.
  const float cap = chassis_.chassisMass() * 9.81f * 0.5f;
  eng::Vec3 up = transform().up();
  for (int axle = 0; axle < 2; ++axle) {
    int left = -1, right = -1;
    for (int i = 0; i < chassis_.wheelCount(); ++i) {
      // Pass 0 takes the front wheels, pass 1 the rear. The first wheel found on each side is
      // used, and an axle lacking either side is skipped.
      if (chassis_.IsFront(i) != (axle == 0)) continue;
      if (chassis_.SideOffset(i) < 0 && left < 0) left = i;
      if (chassis_.SideOffset(i) > 0 && right < 0) right = i;
    }
    if (left < 0 || right < 0) continue;
    // Positive when the left spring is pressed further: the body is pushed up there and down on
    // the right by the same amount, which resists roll without adding net lift.
    float f = std::clamp(rate * (chassis_.Compression(left) - chassis_.Compression(right)), -cap, cap);
    chassis_.AddForceAtWheel(left, up * f);
    chassis_.AddForceAtWheel(right, up * -f);
  }
}

void CarController::UpdateEngine(const VehicleControls& c, float speed) {
  // Near standstill or in reverse the brake pedal drives the car backwards, so there it counts as
  // engine load.
  float load = std::max(c.throttle, c.brake * (speed < 0.5f ? 1.0f : 0.0f));
  gearbox_.Update(speed, tuning.maxSpeed, tuning.reverseSpeed, load, eng::Time::fixedDeltaTime());
}

void CarController::LateUpdate() { chassis_.UpdateWheelObjects(); }

void CarController::OnDisable() { chassis_.Clear(); }

// Values that must not be zero, such as the speeds, use AboveAndUpTo; forces and damping may be
// zero, which switches them off.
void CarTuning::Reflect(eng::TypeBuilder<CarTuning>& t) {
  constexpr float kBig = 1e6f;
  t.Field("maxSpeed", &CarTuning::maxSpeed, eng::AboveAndUpTo(0.0f, 200.0f))
      .Field("reverseSpeed", &CarTuning::reverseSpeed, eng::AboveAndUpTo(0.0f, 100.0f))
      .Field("engineForce", &CarTuning::engineForce, eng::InRange(0.0f, kBig))
      .Field("brakeForce", &CarTuning::brakeForce, eng::InRange(0.0f, kBig))
      .Field("handbrakeForce", &CarTuning::handbrakeForce, eng::InRange(0.0f, kBig))
      .Field("steerAngleLow", &CarTuning::steerAngleLow, eng::InRange(0.0f, 80.0f))
      .Field("steerAngleHigh", &CarTuning::steerAngleHigh, eng::InRange(0.0f, 80.0f))
      .Field("steerSpeed", &CarTuning::steerSpeed, eng::AboveAndUpTo(0.0f, 100.0f))
      .Field("downforce", &CarTuning::downforce, eng::InRange(0.0f, kBig))
      .Field("airDrag", &CarTuning::airDrag, eng::InRange(0.0f, kBig))
      .Field("rollingResistance", &CarTuning::rollingResistance, eng::InRange(0.0f, kBig))
      .Field("antiRoll", &CarTuning::antiRoll, eng::InRange(0.0f, 5.0f))
      .Field("playerGripShare", &CarTuning::playerGripShare, eng::AboveAndUpTo(0.0f, 1.5f))
      .Field("yawDamping", &CarTuning::yawDamping, eng::InRange(0.0f, 60.0f))
      .Field("frontDrive", &CarTuning::frontDrive)
      .Field("rearDrive", &CarTuning::rearDrive)
      .Field("wheel", &CarTuning::wheel);
}

// Only set-up fields are listed; running state such as steer_ and failed_ stays out of scene
// files.
void CarController::Reflect(eng::TypeBuilder<CarController>& t) {
  t.Field("preset", &CarController::preset)
      .Field("tuning", &CarController::tuning)
      .Field("wheels", &CarController::wheels)
      .Field("playerOnStart", &CarController::playerOnStart)
      .Method("SetControlAllowed", &CarController::SetControlAllowed);
  RequireEntries(t, "wheels");
}

}  // namespace kits
