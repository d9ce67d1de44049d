#include "kits/character/CharacterCamera.h"

#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "kits/character/AnimalGait.h"
#include "kits/character/CharacterController.h"

namespace kits {

void CharacterCamera::SetTarget(eng::Transform* t) {
  target = t;
  if (t) SnapToTarget();
}

void RegisterCharacter() {
  using CC = CharacterController;
  auto b = eng::RegisterComponent<CC>("CharacterController")
               .Field("walkSpeed", &CC::walkSpeed)
               .Field("runSpeed", &CC::runSpeed)
               .Field("backSpeed", &CC::backSpeed)
               .Field("turnSpeed", &CC::turnSpeed)
               .Field("acceleration", &CC::acceleration)
               .Field("airControl", &CC::airControl)
               .Field("jumpSpeed", &CC::jumpSpeed)
               .Field("gravity", &CC::gravity)
               .Field("slopeLimit", &CC::slopeLimit)
               .Field("stepOffset", &CC::stepOffset)
               .Field("skinWidth", &CC::skinWidth)
               .Field("playerControlled", &CC::playerControlled);
  eng::LimitField(b, "walkSpeed", &CC::walkSpeed, 0.0f, 100.0f);
  eng::LimitField(b, "runSpeed", &CC::runSpeed, 0.0f, 100.0f);
  eng::LimitField(b, "backSpeed", &CC::backSpeed, 0.0f, 100.0f);
  eng::LimitField(b, "turnSpeed", &CC::turnSpeed, 0.0f, 2000.0f);
  eng::LimitField(b, "acceleration", &CC::acceleration, 0.0f, 1000.0f, true);
  eng::LimitField(b, "airControl", &CC::airControl, 0.0f, 1.0f);
  eng::LimitField(b, "jumpSpeed", &CC::jumpSpeed, 0.0f, 100.0f);
  eng::LimitField(b, "gravity", &CC::gravity, 0.0f, 200.0f);
  eng::LimitField(b, "slopeLimit", &CC::slopeLimit, 0.0f, 89.0f);
  eng::LimitField(b, "stepOffset", &CC::stepOffset, 0.0f, 5.0f);
  eng::LimitField(b, "skinWidth", &CC::skinWidth, 0.001f, 0.5f);
  eng::RegisterComponent<AnimalGait>("AnimalGait")
      .Field("legs", &AnimalGait::legs)
      .Field("stride", &AnimalGait::stride)
      .Field("swing", &AnimalGait::swing)
      .Field("bob", &AnimalGait::bob)
      .Field("body", &AnimalGait::body);
  eng::RegisterComponent<CharacterCamera>("CharacterCamera")
      .Base<FollowCamera>()
      .Field("target", &CharacterCamera::target)
      .Method("SetTarget", &CharacterCamera::SetTarget);
}

}  // namespace kits
