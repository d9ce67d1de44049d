// The main menu: play, rate-us and more-games links, the quit confirmation (also on the
// phone's back key), the coin balance, the menu's interstitial and banner, and a notice when
// the run cannot keep its progress.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Scenes.h"
#include "game/services/AdPlacement.h"

namespace game {

class KVR_MainMenu : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<KVR_MainMenu>& t);
  /// The screen the play button opens.
  Scenes NextScene = Scenes::LevelSelection;
  eng::Ref<eng::Text> Coins;
  /// The quit confirmation.
  eng::Ref<eng::GameObject> ExitDialogue;
  AdPlacement SequenceID = AdPlacement::MainMenu;
  /// The developer account whose store page the more-games button opens.
  std::string DeveloperAccount = "PebbleRoadStudio";
  /// Optional: shown when this run cannot save, with its Reason text saying why.
  eng::Ref<eng::GameObject> SaveNotice;
  eng::Ref<eng::Text> SaveNoticeReason;

  /// Interstitial, then banner, at SequenceID ("Main Menu").
  void Awake() override;
  void Start() override;
  void Update() override;

  void PlayBtn();
  void ShowRateUs();
  void MoreFunBtn();
  void Exit();
  /// The quit button of desktop builds and the dialogue's "no" button.
  void ShowExitDialogue();
  void HideExitDialogue();
};

}  // namespace game
