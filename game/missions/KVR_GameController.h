// The controller of one driving level (modes 1 to 6): switches on the chosen level, runs the
// fuel gauge and the level timer, ends the level through the completion and loss reports
// (progress, result panel, analytics, interstitial) and serves the pause, retry, next-level
// and menu buttons.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "game/core/GameManager.h"
#include "game/core/SceneChange.h"
#include "game/core/Scenes.h"
#include "game/missions/Level_Data.h"
#include "game/services/AdPlacement.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

/// The scene's panels and HUD parts.
struct Game_Dialogues {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<Game_Dialogues>& t);
  eng::Ref<eng::GameObject> LevelComplete;
  /// Shown in place of LevelComplete after the mode's last level.
  eng::Ref<eng::GameObject> FinalComplete;
  eng::Ref<eng::GameObject> LevelFailed;
  eng::Ref<eng::GameObject> ReasonObject;
  eng::Ref<eng::Image> GameOverLogo;
  eng::Ref<eng::Text> GameOverText;
  eng::Ref<eng::GameObject> PauseMenu;
  /// Overlay shown while the next scene loads.
  eng::Ref<eng::GameObject> LoadingScreen;
  eng::Ref<eng::GameObject> Timer;
  eng::Ref<eng::Text> Timer_txt;
  /// Fill amount 0..1 is the fuel left; its parent object is the whole gauge.
  eng::Ref<eng::Image> Petrolbar;
};

/// Music, result sounds and the count-down warning.
struct SFX_Objects {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<SFX_Objects>& t);
  std::vector<eng::Ref<eng::GameObject>> BGMusicLoops;
  eng::AudioClipRef LevelCompleteSFX;
  eng::AudioClipRef LevelFailedSFX;
  /// Played by the park points: when a vehicle has parked, and when it drives in.
  eng::AudioClipRef Parksound;
  eng::AudioClipRef ParkStartsound;
  eng::Ref<eng::GameObject> CountDown;
};

class KVR_GameController : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<KVR_GameController>& t);
  /// The first controller created (taken again once its holder is gone).
  static inline eng::Ref<KVR_GameController> instance;

  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::GamePlay;
  Game_Dialogues Game_Elements;
  SFX_Objects SFX_Elements;
  std::vector<eng::Ref<eng::GameObject>> allPlayers;
  /// The mode's last level: winning it shows FinalComplete, and NextLevel stops there.
  /// 0 (the default): the last of the mode's level list.
  int PlayableLevels = 0;
  std::vector<Level_Data> Vehicles_Levels;  // modes 1 and 6
  std::vector<Level_Data> Animal_Levels;
  std::vector<Level_Data> Plane_Levels;
  std::vector<Level_Data> Parking_Levels;
  std::vector<Level_Data> Formula_Levels;
  /// The failed panel names the loss's cause: the entry of States at its LossReason (Unknown,
  /// FuelEmpty, Hurdle, Water, Sea, Ship, OutOfBounds, TimeUp), its text in GameOverText and
  /// its icon in GameOverLogo, under ReasonObject.
  bool ReasonBased = false;
  std::vector<GameOver> States;
  /// Seconds of scaled time between the end of the level and its result panel.
  float GameWinDelay = 1;
  float GameLooseDelay = 1;
  /// Real seconds a result panel's buttons can be pressed before the level's interstitial.
  float resultAdvertDelay = 3;
  /// Interstitial placement on pause and after the end of the level.
  AdPlacement SequenceID = AdPlacement::Gameplay;
  eng::Ref<eng::GameObject> MiniMap;
  /// The scene's fuel cans; shown only in levels that use fuel.
  eng::Ref<eng::GameObject> Petrols;
  eng::Ref<eng::GameObject> environments;
  eng::Ref<eng::GameObject> AudioSource_Parent;
  eng::Ref<eng::GameObject> FX_AudioSource;
  int currentLevel = 1;
  bool isTimerEnabled = false;
  bool isPetrolEnabled = false;
  bool TimerPaused = false;
  eng::Ref<eng::Text> CoinAmount;
  int StartLevel = 1;
  int ObjectivesLeft = 0;
  float LevelTime = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Init();
  void OnLevelCheck(int reasonIndex);
  void PauseGame();
  /// Pauses as PauseGame does, without asking for an advert (the window lost its focus).
  void PauseQuietly();
  void ResumeGame();
  void RetryLevel();
  void NextLevel();
  void MainMenu();
  void LevelSelection();
  /// The once-per-second level timer (invoked by name).
  void GameTimer();

  /// The level list the modes table names for a driving mode (the road and army modes
  /// share Vehicles_Levels); none for another number.
  std::vector<Level_Data>* LevelsOfMode(int mode);
  /// The number of the mode's last level (PlayableLevels, or the length of its list).
  int LastLevel();
  /// The entry being played, if the mode and the list have it.
  Level_Data* CurrentLevelData();
  /// The end-of-level routine has started (further reports are ignored).
  bool levelOver() const { return levelOver_; }
  /// A fuel can was picked up: the gauge fills by its step a frame to the top (the drain
  /// waits meanwhile), then drains. Nothing once the level is over or without a gauge.
  void StartRefill();
  /// A hurdle reports a hit: false (not counted) within `graceSeconds` of the last counted
  /// one, so one crash into a row of hurdles pays once.
  bool CountHurdleHit(float graceSeconds);
  /// Why the level was lost (LossReason), once it was.
  int lossReason() const { return lossReason_; }
  /// The failure record the failed panel shows for this loss (ReasonBased on and States
  /// given), else null.
  const GameOver* LossState() const;
  /// Seconds of game time the level has been driven (the pause stops it; frozen at the end).
  float LevelSeconds() const;
  /// What the last win earned: stars 1 to 3 and the coins its panel pays (0 before a win).
  int finishStars() const { return finishStars_; }
  int finishReward() const { return finishReward_; }
  /// What the result panel paying `panelReward` pays for the level just won.
  int RewardForPanel(int panelReward);

 private:
  eng::Coroutine OnLevelStatus();
  void UpdateLevel();
  void ShowLossReason();
  bool ResultButtonsUsable() const;
  /// Shows the finish point of the first task still open and hides those of the others.
  void ShowCurrentTask();
  void ShowTime();
  /// Stars, best time and reward of a win, kept before its panel is shown.
  void ScoreFinish(eng::GameObject* panel);
  void StartMusic();
  void StopMusic();
  /// How a result or pause panel's button leaves the level.
  SceneChangeOptions LeaveOptions() const;

  class Operations final : public MissionOperations {
   public:
    explicit Operations(KVR_GameController& c) : c_(c) {}
    void OnLevelCheck(int reasonIndex) override { c_.OnLevelCheck(reasonIndex); }
    void SetTimerPaused(bool paused) override { c_.TimerPaused = paused; }
    bool LevelOver() const override { return c_.levelOver(); }
    void StartRefill() override { c_.StartRefill(); }
    int LevelReward(int panelReward) const override { return c_.RewardForPanel(panelReward); }

   private:
    KVR_GameController& c_;
  };
  Operations operations_{*this};
  bool levelOver_ = false;
  float lastHurdleHit_ = -1e9f;
  int lossReason_ = 0;
  double startTime_ = 0;
  double endTime_ = -1;
  int chancesAtStart_ = 2;
  int finishStars_ = 0;
  int finishReward_ = 0;
  /// The won level's finishing time and hurdle hits, once ScoreFinish has scored it.
  bool scored_ = false;
  float finishSeconds_ = 0;
  int finishHits_ = 0;
};

}  // namespace game
