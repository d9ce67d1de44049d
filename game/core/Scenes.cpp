/*
 * Ties each Scenes value to the text name used by scene files and scene loading.
 */
#include "game/core/Scenes.h"

#include "engine/core/Reflection.h"

namespace game {

void RegisterScenesEnum() {
  eng::RegisterEnum<Scenes>({{"SplashScreen", 0}, {"MainMenu", 1}, {"LevelSelection", 2}, {"PlayerSelection", 3},
                             {"GamePlay", 4}, {"ParkingMode", 5}, {"Consent", 6}, {"ParkingJamMode", 7},
                             {"VehicleTestTrack", 8}, {"Car2dGame", 9}});
}

std::string ScenesName(Scenes scene) {
  // Registers first so that names resolve even before the core types are registered.
  RegisterScenesEnum();
  return eng::EnumName(scene);
}

}  // namespace game
