/*
 * Hands the registration of menu types on to RegisterMoneyCounterAddType.
 */
#include "game/menus/MenusTypes.h"

#include "game/menus/MoneyCounterAdd.h"

namespace game {

void RegisterMenusTypes() {
  RegisterMoneyCounterAddType();
}

}  // namespace game
