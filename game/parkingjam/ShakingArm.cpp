/*
 * Plays a scale shake whenever the object is enabled, then deactivates it through a delayed call
 * by name.
 */
#include "game/parkingjam/ShakingArm.h"

#include "engine/core/GameObject.h"
#include "game/core/Effects.h"

namespace game {

void ShakingArm::OnEnable() {
  fx::ShakeScale(&gameObject(), 0.6f, 0.75f, 10, 30.0f);
  // The 0.65 delay is slightly longer than the 0.6 shake, so hiding does not cut it short.
  Invoke("DisableObj", 0.65f);
}

void ShakingArm::DisableObj() { gameObject().SetActive(false); }

void ShakingArm::Reflect(eng::TypeBuilder<ShakingArm>& t) {
  t.Method("DisableObj", &ShakingArm::DisableObj);
}

}  // namespace game
