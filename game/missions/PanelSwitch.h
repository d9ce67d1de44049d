// Lets buttons show and hide panels: the pause button shows the pause panel, resume hides it.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class PanelSwitch : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<PanelSwitch>& t);
  void Show(eng::GameObject* panel);
  void Hide(eng::GameObject* panel);
};

}  // namespace game
