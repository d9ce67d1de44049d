/*
 * Switches the panel's own object on and off through methods registered by name, so that bound
 * calls can reach them.
 */
#include "game/menus/MenuPanel.h"

#include "engine/core/Reflection.h"

#include "engine/core/GameObject.h"

namespace game {

void MenuPanel::Open() { gameObject().SetActive(true); }
void MenuPanel::Close() { gameObject().SetActive(false); }

void MenuPanel::Reflect(eng::TypeBuilder<MenuPanel>& t) {
  t.Method("Open", &MenuPanel::Open).Method("Close", &MenuPanel::Close);
}

}  // namespace game
