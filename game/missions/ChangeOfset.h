// Scrolls its object's main texture sideways with game time (running water, a conveyor).
#pragma once

#include "engine/core/Component.h"

namespace eng {
class Renderer;
}

namespace game {

class ChangeOfset : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<ChangeOfset>& t);
  /// Texture offset units per second.
  float scrollSpeed = 1;
  eng::Ref<eng::Renderer> rend;

  void Start() override;
  void Update() override;
};

}  // namespace game
