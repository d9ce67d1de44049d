// The animal's follow camera: follows the transform it is given (the level sets it to the
// animal's transform when the player takes the animal over).
#pragma once

#include "kits/vehicles/TargetCamera.h"

namespace kits {

class CharacterCamera final : public TargetCamera {
 public:
  static void Reflect(eng::TypeBuilder<CharacterCamera>& t) { t.Base<TargetCamera>(); }
};

}  // namespace kits
