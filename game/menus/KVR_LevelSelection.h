// The level-selection screen: seven mode buttons opened by progress or for coins, the level
// buttons of the chosen mode drawn as cleared / current / locked, the parking-jam mode and
// its one free trial, and the loading overlay whose bar fills with the scene load.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"
#include "game/services/AdPlacement.h"

namespace game {

class KVR_LevelSelection : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<KVR_LevelSelection>& t);
  Scenes PreviousScene = Scenes::MainMenu;
  /// Loaded for a level of a mode played in the driving scene without a vehicle choice.
  Scenes NextScene = Scenes::GamePlay;
  /// Loaded for a level of a mode played in the parking scene.
  Scenes ParkingScene = Scenes::ParkingMode;
  /// Loaded for a level of a mode with a vehicle choice (the road vehicles): the choice comes first.
  Scenes RoadVehicleScene = Scenes::PlayerSelection;
  /// True: level buttons follow the progress counters; false: the first PlayableLevels are open.
  bool Locked = true;
  /// How many levels of a mode may be played at most; 0 (the default): every level of its
  /// level list.
  int PlayableLevels = 0;
  eng::Ref<eng::GameObject> LoadingScreen;
  eng::Ref<eng::GameObject> LevelsPanel;
  eng::Ref<eng::GameObject> ParkinglevelPanel;
  /// The mode buttons; hidden while a mode's levels are shown.
  eng::Ref<eng::GameObject> ModesPanel;
  eng::Ref<eng::GameObject> TryModeBtn;
  /// The screen's title: it names what the shown panel asks for.
  eng::Ref<eng::Text> Title;
  std::string ModesTitle = "CHOOSE A MODE";
  /// Titles of the level panels; "{0}" stands for the chosen mode's name.
  std::string LevelsTitle = "{0} - CHOOSE A LEVEL";
  std::string ParkingLevelsTitle = "{0} - CHOOSE A LEVEL";
  eng::Ref<eng::GameObject> Mode2, Mode3, Mode4, Mode5, Mode6, Mode7;
  eng::Ref<eng::Image> FillBar;
  eng::Ref<eng::AudioSource> ButtonClick;
  eng::Ref<eng::Text> CoinAmount;
  AdPlacement SequenceID = AdPlacement::SelectionScene;
  bool LoadingSequence = false;
  AdPlacement LoadingSequenceID = AdPlacement::LoadingScene1;
  /// Level buttons of LevelsPanel / ParkinglevelPanel by level number (filled by CacheButtons).
  std::vector<eng::Ref<eng::Button>> LevelButtons;
  std::vector<eng::Ref<eng::Button>> ParkingLevelButtons;
  /// The scene load the bar shows.
  std::shared_ptr<eng::AsyncOperation> async;
  /// Price of the next coin unlock (CoinGet).
  int _coin = 0;

  void Start() override;
  void Update() override;

  void ModeSelect(int modenbr);
  void ParkingJamModeSelect(int modenbr);
  void TestParkingJamMode();
  void CoinGet(int coins);
  void ModeUnlockCoins(int index);
  void PlayLevel(int level);
  void BackBtn();
  /// Back from a mode's levels to the mode buttons (the next choice rebuilds the lists).
  void ShowModes();
  /// The top bar's BACK: from a mode's levels to the modes, from the modes to PreviousScene.
  void Back();

  void ModeUnlockwdLevels();
  void CacheButtons();
  void LevelsInit();
  /// The levels of `mode` this screen lets be played: its level count, at most PlayableLevels.
  int PlayableLevelsOf(const ModeInfo& mode) const;

  /// The card of a mode with a lock (the field the modes table names); none for others.
  eng::GameObject* ModeButton(int mode) const;

 private:
  eng::Coroutine LevelStart();
  eng::Coroutine GoBack();
  void ShowInterstitialIfLoading();
  /// Starts loading `scene`; a scene missing from the build logs one line and the screen stays.
  std::shared_ptr<eng::AsyncOperation> LoadAsync(Scenes scene);
  void Unlock(const ModeInfo& mode);
  void SetTitle(const std::string& text, const ModeInfo* mode = nullptr);
  void HideTrialOnceUsedOrOpen();
  /// Listeners CacheButtons added, removed again before the next wiring.
  std::vector<std::pair<eng::Ref<eng::Button>, int>> wired_;
};

}  // namespace game
