#include "kits/vehicles/DrivableVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace kits {

VehicleControls DrivableVehicle::Controls() const {
  if (driven_) return driver_;
  if (TakesPlayerInput()) return VehicleControls::FromPlayerInput().Clamped();
  return {};
}

void DrivableVehicle::SetDriverControls(const VehicleControls& controls) {
  driver_ = controls.Clamped();
  driven_ = true;
}

VehicleControls DrivableVehicle::StopControls() const {
  VehicleControls stop;
  const float v = ForwardSpeed();
  if (v > 0.5f) stop.brake = 1;
  else if (v < -0.5f) stop.throttle = 1;  // rolling back: the throttle brakes
  else stop.handbrake = 1;                // standing: hold it (a held brake reverses)
  return stop;
}

VehicleControls DrivableVehicle::AutopilotControls(const AutopilotRequest& r) const {
  const eng::Transform& t = DriveTransform();
  eng::Vec3 to = r.target - t.position();
  to.y = 0;
  // Reversing, the tail leads: it is steered like a nose, with the wheel the other way round.
  const float way = r.reverse ? -1.0f : 1.0f;
  eng::Vec3 forward = t.forward() * way;
  forward.y = 0;
  VehicleControls c;
  if (to.SqrMagnitude() < 1e-6f || forward.SqrMagnitude() < 1e-6f) return c;
  to = to.Normalized();
  forward = forward.Normalized();
  // Signed angle from forward to the target about +Y: positive means the target is right.
  float angle = std::atan2(eng::Vec3::Cross(forward, to).y, eng::Vec3::Dot(forward, to)) * eng::kRad2Deg;
  c.steer = std::clamp(way * angle / 30.0f, -1.0f, 1.0f);
  float speed = ForwardSpeed() * way;
  float distance = eng::Vec3::Distance(r.target, t.position());
  // Slow down ahead of a corner: the wanted speed falls to the corner speed within a braking
  // distance of the waypoint (about 4 m/s^2 of deceleration).
  float want = r.speed;
  if (r.cornerSpeed < want) {
    float brakeDistance = (want * want - r.cornerSpeed * r.cornerSpeed) / (2.0f * 4.0f);
    if (distance < brakeDistance)
      want = std::sqrt(r.cornerSpeed * r.cornerSpeed + 2.0f * 4.0f * distance);
  }
  // A target far off to the side or behind: crawl round it.
  if (std::fabs(angle) > 60.0f) want = std::min(want, std::max(3.0f, r.cornerSpeed * 0.5f));
  float error = want - speed;
  float& go = r.reverse ? c.brake : c.throttle;
  float& slow = r.reverse ? c.throttle : c.brake;
  if (error > 0) go = std::clamp(error / 3.0f, 0.0f, 1.0f);
  else if (speed > 0.5f) slow = std::clamp(-error / 4.0f, 0.0f, 1.0f);
  return c;
}

DrivableVehicle* DrivableVehicle::On(eng::GameObject& object) {
  if (auto* v = object.GetComponent<DrivableVehicle>()) return v;
  if (object.transform().childCount() == 0) return nullptr;
  return object.transform().GetChild(0)->gameObject().GetComponent<DrivableVehicle>();
}

}  // namespace kits
