#include "game/menus/RegisterMenus.h"

#include "engine/core/GameObject.h"
#include "game/menus/MoneyCounterAdd.h"

namespace game {

void RegisterMenusTypes() {
  eng::RegisterComponent<MoneyCounterAdd>("MoneyCounterAdd");
}

}  // namespace game
