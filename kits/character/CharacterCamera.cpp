/*
 * Stores the transform to follow and snaps to it at once; a null target is stored without a snap.
 */
#include "kits/character/CharacterCamera.h"

#include "engine/core/GameObject.h"

namespace kits {

void CharacterCamera::SetTarget(eng::Transform* t) {
  target = t;
  if (t) SnapToTarget();
}

void CharacterCamera::Reflect(eng::TypeBuilder<CharacterCamera>& t) {
  t.Base<FollowCamera>()
      .Field("target", &CharacterCamera::target)
      .Method("SetTarget", &CharacterCamera::SetTarget);
}

}  // namespace kits
