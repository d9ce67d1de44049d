#include "game/parkingjam/StayScript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void StayScript::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().CompareTag("Draggable")) stayFlag = true;
}

void StayScript::OnTriggerStay(eng::Collider& other) {
  if (other.gameObject().CompareTag("Draggable")) stayFlag = true;
}

// One car leaving clears the flag even if another is still inside.
void StayScript::OnTriggerExit(eng::Collider& other) {
  if (other.gameObject().CompareTag("Draggable")) stayFlag = false;
}

void StayScript::Reflect(eng::TypeBuilder<StayScript>& t) {
  t.Field("stayFlag", &StayScript::stayFlag);
}

}  // namespace game
