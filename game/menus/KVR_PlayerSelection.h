// The vehicle-selection screen: one vehicle at a time on a lit stage with its name and
// attribute bars; coin vehicles are bought, progress vehicles open with mode 1's levels;
// the play button hands the chosen vehicle on to the driving level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/core/Scenes.h"
#include "game/menus/PlayerAttributes.h"
#include "game/services/AdPlacement.h"

namespace game {

class KVR_PlayerSelection : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<KVR_PlayerSelection>& t);
  Scenes PreviousScene = Scenes::LevelSelection;
  Scenes NextScene = Scenes::GamePlay;
  Selection_Elements Selection_UI;
  /// The vehicles in display order. Left empty in the scene, they come from Catalogue.
  std::vector<PlayerAttributes> Players;
  /// The vehicle catalogue resource the list is built from when the scene gives none.
  std::string Catalogue;
  /// Parent of the models made from the catalogue.
  /// The panel behind InfoText: shown while a progress vehicle says what opens it.
  eng::Ref<eng::GameObject> InfoPanel;
  eng::Ref<eng::GameObject> Stage;
  /// Where the shown vehicle stands.
  eng::Ref<eng::GameObject> vehicleDropPosition;
  /// Degrees per second the shown vehicle turns on the stage.
  float TurnSpeed = 25;
  /// Full-screen cover faded out over 1 s when the screen opens, then switched off.
  eng::Ref<eng::Image> Fader;
  bool LoadingSequence = false;
  AdPlacement LoadingSequenceID = AdPlacement::LoadingScene2;
  int current = 0;
  std::shared_ptr<eng::AsyncOperation> async;

  /// Builds the list from the catalogue (when the scene gives none).
  void Awake() override;
  /// Hides the banner.
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void Previous();
  void Next();
  void PlayLevels();
  void BuyCurrentPlayerWithCashPrice(eng::GameObject* notEnoughCoinsPanel);
  void BackBtn();

  void LocalSavePlayersData();
  void LocalLoadSavedPlayersData();
  void UpdateUI();

 private:
  eng::Coroutine LoadScene(Scenes scene);
  eng::Coroutine FadeOut(float seconds);
};

}  // namespace game
