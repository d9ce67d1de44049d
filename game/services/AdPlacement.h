// Ad placement ids: the moment of the game at which an ad is requested, passed to the ad
// service as a 32-bit number.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class AdPlacement : int32_t {
  Default = 27,
  MainMenu = 1,
  SelectionScene = 2,
  FinalScene = 3,
  OnSuccess = 4,
  OnFailure = 5,
  OnPause = 6,
  StoreScene = 7,
  Gameplay = 8,
  MidScene1 = 9,
  MidScene2 = 10,
  MidScene3 = 11,
  AppExit = 12,
  LoadingScene1 = 13,
  LoadingScene2 = 14,
  onReward = 15,
};

/// The placement's name, or its number for a value without one (the mission banner's 0).
std::string AdPlacementName(AdPlacement placement);

}  // namespace game
