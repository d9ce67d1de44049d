#include "kits/flight/FlightCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace kits {

void FlightCamera::LateUpdate() {
  FollowCamera::LateUpdate();
  eng::Transform* target = FollowTarget();
  if (!target) return;
  const float dt = eng::Time::deltaTime();
  const eng::Vec3 fwd = target->forward(), right = target->right();
  // The aeroplane's climb angle and bank; on its back the wings count as level (the view
  // does not turn over with it).
  float climb = std::asin(std::clamp(fwd.y, -1.0f, 1.0f)) * eng::kRad2Deg;
  float bank = target->up().y > 0 ? std::asin(std::clamp(-right.y, -1.0f, 1.0f)) * eng::kRad2Deg : 0.0f;
  const float limit = std::clamp(maxTilt, 0.0f, 60.0f);
  const float share = 1.0f - std::exp(-std::max(0.0f, tiltSharpness) * dt);
  pitch_ += (std::clamp(climb * pitchShare, -limit, limit) - pitch_) * share;
  bank_ += (std::clamp(bank * bankShare, -limit, limit) - bank_) * share;

  // Swing the camera about the pivot in the vertical plane of its heading: lower when the
  // nose is up, so it looks up along the climb, higher in a dive.
  eng::Transform& cam = transform();
  const eng::Vec3 pivot = target->position() + eng::Vec3::Up() * pivotHeight;
  eng::Vec3 off = cam.position() - pivot;
  eng::Vec3 flat{off.x, 0, off.z};
  const float len = off.Magnitude(), flatLen = flat.Magnitude();
  if (len < 1e-3f || flatLen < 1e-3f) return;
  float elevation = std::atan2(off.y, flatLen) * eng::kRad2Deg - pitch_;
  elevation = std::clamp(elevation, -limit, 40.0f) * eng::kDeg2Rad;
  const eng::Vec3 back = flat / flatLen;
  const eng::Vec3 camPos = pivot + (back * std::cos(elevation) + eng::Vec3::Up() * std::sin(elevation)) * len;
  const eng::Vec3 look = (pivot - camPos).Normalized();
  // Roll with the wings by the share held: the camera's up leans the way the aeroplane's does.
  eng::Vec3 side = eng::Vec3::Cross(eng::Vec3::Up(), look);
  if (side.SqrMagnitude() < 1e-6f) return;
  side = side.Normalized();
  if (eng::Vec3::Dot(side, cam.right()) < 0) side = -side;
  const float b = bank_ * eng::kDeg2Rad;
  cam.SetPositionAndRotation(camPos, eng::Quat::LookRotation(look, eng::Vec3::Up() * std::cos(b) + side * std::sin(b)));
}

void FlightCamera::Reflect(eng::TypeBuilder<FlightCamera>& t) {
  t.Base<TargetCamera>()
      .Field("pitchShare", &FlightCamera::pitchShare, eng::InRange(0.0f, 1.0f))
      .Field("bankShare", &FlightCamera::bankShare, eng::InRange(0.0f, 1.0f))
      .Field("maxTilt", &FlightCamera::maxTilt, eng::InRange(0.0f, 60.0f))
      .Field("tiltSharpness", &FlightCamera::tiltSharpness, eng::InRange(0.0f, 50.0f));
}

void Horizon::LateUpdate() {
  eng::Transform* parent = transform().parent();
  eng::Vec3 at = parent ? parent->position() : transform().position();
  transform().SetPositionAndRotation({at.x, seaLevel, at.z}, eng::Quat::Identity());
}

void Horizon::Reflect(eng::TypeBuilder<Horizon>& t) { t.Field("seaLevel", &Horizon::seaLevel); }

}  // namespace kits
