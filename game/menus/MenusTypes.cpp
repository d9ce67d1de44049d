#include "game/menus/MenusTypes.h"

#include "game/menus/MoneyCounterAdd.h"

namespace game {

void RegisterMenusTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterMoneyCounterAddType();
}

}  // namespace game
