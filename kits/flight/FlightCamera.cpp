#include "kits/flight/FlightCamera.h"

#include "engine/core/GameObject.h"

namespace kits {

void FlightCamera::SetTarget(eng::Transform* t) {
  target = t;
  if (t) SnapToTarget();
}

void FlightCamera::Reflect(eng::TypeBuilder<FlightCamera>& t) {
  t.Base<FollowCamera>()
      .Field("target", &FlightCamera::target)
      .Method("SetTarget", &FlightCamera::SetTarget);
}

}  // namespace kits
