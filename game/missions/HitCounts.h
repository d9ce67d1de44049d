// The HUD's hit counter: shows the hurdle hits still forgiven (GameManager::Chance).
#pragma once

#include "engine/core/Component.h"

namespace eng {
class Text;
}

namespace game {

class HitCounts : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<HitCounts>& t);
  eng::Ref<eng::Text> texts;

  void Update() override;
};

}  // namespace game
