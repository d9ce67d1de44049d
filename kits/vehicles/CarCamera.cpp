/*
 * Feeds the follow camera its target from an object handle; setting null skips the jump, and
 * FollowTarget then returns null.
 */
#include "kits/vehicles/CarCamera.h"

#include "engine/core/GameObject.h"

namespace kits {

void CarCamera::SetTarget(eng::GameObject* object) {
  target = object;
  if (object) SnapToTarget();
}

eng::Transform* CarCamera::FollowTarget() const {
  eng::GameObject* go = target.Get();
  return go ? &go->transform() : nullptr;
}

void CarCamera::Reflect(eng::TypeBuilder<CarCamera>& t) {
  t.Base<FollowCamera>().Field("target", &CarCamera::target);
}

}  // namespace kits
