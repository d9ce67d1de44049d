// Says what to do at the start of a level: the goal of the level's mode and the keys (as the
// player bound them, or the controller's buttons once one is used) of the
// vehicle under control, on the HUD for `showSeconds` (again after a hand-over to a vehicle of
// another kind), and all the time on the pause panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Text;
}

namespace game {

class KeysLegend : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<KeysLegend>& t);
  /// The HUD's legend (its object is shown and hidden) and the pause panel's text.
  eng::Ref<eng::Text> text;
  eng::Ref<eng::Text> pauseText;
  float showSeconds = 7;

  void Update() override;
  /// The legend for the vehicle under control now ("" without one).
  static std::string Legend();

 private:
  /// Lays the HUD legend out at its place, or above the on-screen controls it would cover.
  void ClearOnScreenControls(eng::GameObject& box);
  std::string shown_;
  float left_ = 0;
  bool placed_ = false;
  eng::Vec2 home_;
};

}  // namespace game
