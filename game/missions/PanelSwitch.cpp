/*
 * Switches the panel passed in on or off; a null panel is ignored. Both methods are reflected so
 * they can be called by name.
 */
#include "game/missions/PanelSwitch.h"

#include "engine/core/GameObject.h"

namespace game {

void PanelSwitch::Show(eng::GameObject* panel) {
  if (panel) panel->SetActive(true);
}

void PanelSwitch::Hide(eng::GameObject* panel) {
  if (panel) panel->SetActive(false);
}

void PanelSwitch::Reflect(eng::TypeBuilder<PanelSwitch>& t) {
  t.Method("Show", &PanelSwitch::Show).Method("Hide", &PanelSwitch::Hide);
}

}  // namespace game
