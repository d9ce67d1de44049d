/*
 * Turns an ad placement id into readable text, using the enumerator's own spelling.
 */
#include "game/services/AdPlacement.h"

namespace game {

std::string AdPlacementName(AdPlacement p) {
  // There is no default case, so a value without an enumerator drops to the numeric fallback. A
  // new placement needs its own case here to get a name.
  switch (p) {
    case AdPlacement::Default: return "Default";
    case AdPlacement::MainMenu: return "MainMenu";
    case AdPlacement::SelectionScene: return "SelectionScene";
    case AdPlacement::FinalScene: return "FinalScene";
    case AdPlacement::OnSuccess: return "OnSuccess";
    case AdPlacement::OnFailure: return "OnFailure";
    case AdPlacement::OnPause: return "OnPause";
    case AdPlacement::StoreScene: return "StoreScene";
    case AdPlacement::Gameplay: return "Gameplay";
    case AdPlacement::MidScene1: return "MidScene1";
    case AdPlacement::MidScene2: return "MidScene2";
    case AdPlacement::MidScene3: return "MidScene3";
    case AdPlacement::AppExit: return "AppExit";
    case AdPlacement::LoadingScene1: return "LoadingScene1";
    case AdPlacement::LoadingScene2: return "LoadingScene2";
    case AdPlacement::onReward: return "onReward";
  }
  // The enum has a fixed 32-bit type and can hold unlisted numbers: 40 becomes "40".
  return std::to_string(static_cast<int32_t>(p));
}

}  // namespace game
