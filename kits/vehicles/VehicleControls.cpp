/*
 * Builds a set of vehicle controls from the player's input and limits one to its ranges. Neither
 * method changes an existing object.
 */
#include "kits/vehicles/VehicleControls.h"

#include <algorithm>

#include "engine/core/InputActions.h"

namespace kits {

VehicleControls VehicleControls::FromPlayerInput() {
  using eng::InputActions;
  namespace a = eng::actions;
  VehicleControls c;
  c.steer = InputActions::GetAxis(a::kSteer);
  c.throttle = InputActions::GetAxis(a::kThrottle);
  c.brake = InputActions::GetAxis(a::kBrake);
  c.handbrake = InputActions::GetAxis(a::kHandbrake);
  c.pitch = InputActions::GetAxis(a::kPitch);
  c.roll = InputActions::GetAxis(a::kRoll);
  c.yaw = InputActions::GetAxis(a::kYaw);
  c.thrust = InputActions::GetAxis(a::kThrust);
  c.jump = InputActions::Get(a::kJump);
  c.run = InputActions::Get(a::kRun);
  return c;
}

// Works on a copy. A steer of -0.5 stays as it is, while a throttle of -0.5 becomes 0; jump and
// run are flags and pass through unchanged.
VehicleControls VehicleControls::Clamped() const {
  VehicleControls c = *this;
  auto both = [](float& v) { v = std::clamp(v, -1.0f, 1.0f); };
  auto one = [](float& v) { v = std::clamp(v, 0.0f, 1.0f); };
  both(c.steer);
  one(c.throttle);
  one(c.brake);
  one(c.handbrake);
  both(c.pitch);
  both(c.roll);
  both(c.yaw);
  both(c.thrust);
  return c;
}

}  // namespace kits
