/*
 * Ties each character component type to the name it is registered under, so changing a string here
 * changes the name scenes must use.
 */
#include "kits/character/RegisterCharacter.h"

#include "engine/core/GameObject.h"
#include "kits/character/AnimalGait.h"
#include "kits/character/CharacterCamera.h"
#include "kits/character/CharacterController.h"

namespace kits {

void RegisterCharacterTypes() {
  eng::RegisterComponent<CharacterController>("CharacterController");
  eng::RegisterComponent<AnimalGait>("AnimalGait");
  eng::RegisterComponent<CharacterCamera>("CharacterCamera");
}

}  // namespace kits
