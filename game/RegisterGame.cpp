/*
 * Registers the game's types by calling each folder's own function in a fixed order, from the
 * services through core and its screens to the single game modes.
 */
#include "game/RegisterGame.h"

#include "game/core/CoreScreens.h"
#include "game/core/RegisterCore.h"
#include "game/menus/RegisterMenus.h"
#include "game/missions/RegisterMissions.h"
#include "game/parkingjam/RegisterParkingJam.h"
#include "game/services/RegisterServices.h"

namespace game {

void RegisterGameTypes() {
  // In the folders' build order (game/CMakeLists.txt).
  RegisterServicesTypes();
  RegisterCoreTypes();
  RegisterCoreScreensTypes();
  RegisterMenusTypes();
  RegisterMissionsTypes();
  RegisterParkingJamTypes();
}

}  // namespace game
