// The screens of the game by build index: each value stands for the scene of the same name,
// and every scene of the build list has its value.
#pragma once

#include <string>

namespace game {

enum class Scenes {
  SplashScreen = 0,
  MainMenu = 1,
  LevelSelection = 2,
  PlayerSelection = 3,
  GamePlay = 4,
  ParkingMode = 5,
  Consent = 6,
  ParkingJamMode = 7,
  VehicleTestTrack = 8,
  Car2dGame = 9,
};

/// The scene name a value stands for ("MainMenu"); the number for a value without a name.
std::string ScenesName(Scenes scene);

/// Registers the value names, so scene files may write "MainMenu".
void RegisterScenesEnum();

}  // namespace game
