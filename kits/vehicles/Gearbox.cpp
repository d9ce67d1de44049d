/*
 * Turns the driver's input into pedal demands, eases the steering, picks a gear and engine speed
 * from the road speed, and caps the steering angle by tyre grip. Only Gearbox holds state between
 * steps; the free functions work from their arguments, so the caller keeps the eased steering
 * value itself.
 */
#include "kits/vehicles/Gearbox.h"

#include <algorithm>
#include <cmath>

namespace kits {
namespace {
constexpr float kGearTops[] = {0.2f, 0.38f, 0.56f, 0.76f, 1.0f};  // share of top speed per gear
constexpr int kGears = 5;
}  // namespace

Pedals Pedals::From(const VehicleControls& c, float speed, bool parked) {
  Pedals p;
  if (parked) {
    p.brake = 1;
    return p;
  }
  if (c.throttle > 0.01f) {
    if (speed < -0.5f) p.brake = c.throttle;
    else p.drive = c.throttle;
  }
  if (c.brake > 0.01f) {
    // With throttle and brake both held near a stand, throttle wins and no reverse is asked for.
    if (speed > 0.5f) p.brake = std::max(p.brake, c.brake);
    else if (c.throttle <= 0.01f) p.drive = -c.brake;
  }
  return p;
}

float EaseSteer(float current, float want, float rate, float dt) {
  bool returning = std::fabs(want) < std::fabs(current) || want * current < 0;
  float step = rate * (returning ? 2.0f : 1.0f) * dt;
  return current < want ? std::min(current + step, want) : std::max(current - step, want);
}

void Gearbox::Update(float speed, float topSpeed, float reverseSpeed, float load, float dt) {
  const float top = std::max(1.0f, topSpeed);
  const float a = std::fabs(speed);
  float target;
  if (speed < -0.5f) {
    gear = -1;
    target = 0.18f + 0.7f * std::clamp(a / std::max(1.0f, reverseSpeed), 0.0f, 1.0f);
  } else {
    // With a top speed of 40, first gear tops out at 8 m/s: it shifts up above 7.6 and back down
    // below 6.4, and the gap between the two stops it hunting.
    if (gear < 1) gear = 1;
    while (gear < kGears && a > 0.95f * kGearTops[gear - 1] * top) ++gear;
    while (gear > 1 && a < 0.8f * kGearTops[gear - 2] * top) --gear;
    target = 0.18f + 0.82f * std::clamp(a / (kGearTops[gear - 1] * top), 0.0f, 1.0f);
  }
  if (a < 2.0f) target = std::max(target, 0.18f + 0.45f * std::clamp(load, 0.0f, 1.0f));
  float step = 3.0f * dt;
  rpm = rpm < target ? std::min(rpm + step, target) : std::max(rpm - step, target);
}

float GripLimitedLock(float lock, float speed, float wheelbase, float grip) {
  float v2 = speed * speed;
  // Near a stand the division below would blow up, and grip sets no useful limit there.
  if (v2 < 1.0f || wheelbase <= 0) return lock;
  float atGrip = std::atan(wheelbase * grip / v2) * 57.29578f;
  return std::min(lock, atGrip);
}

}  // namespace kits
