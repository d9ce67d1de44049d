// Keeps its object turned the way the camera looks, every frame: a flat picture (the
// pedestrian) stays upright on screen whichever way its holder walks or turns.
#pragma once

#include "engine/core/Component.h"

namespace game {

class FaceCamera : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<FaceCamera>& t);
  void LateUpdate() override;
};

}  // namespace game
