// The state of the current run of the app: menu choices, counters of the running mission
// and a few flags. Created on first access, never saved, never replaced.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

/// What the running mission scene's controller does for the mission operations below.
/// The controller registers itself with GameManager::SetMissionController.
class MissionOperations {
 public:
  virtual ~MissionOperations() = default;
  virtual void OnLevelCheck(int reasonIndex) = 0;
  virtual void SetTimerPaused(bool paused) = 0;
  /// The level has ended (won or lost): later loss reports change nothing.
  virtual bool LevelOver() const { return false; }
  /// A fuel can was picked up: the gauge fills to the top, then drains again.
  virtual void StartRefill() {}
  /// What a result panel paying `panelReward` pays for the level just won (its reward by
  /// finishing time and hits); the panel's own reward before a win.
  virtual int LevelReward(int panelReward) const { return panelReward; }
};

class GameManager {
 public:
  static GameManager& Instance();
  static void Reflect(eng::TypeBuilder<GameManager>& t);

  /// The progress record has been created and loaded in this run.
  bool Initialized = false;
  /// The most levels a mode has on the level-selection screen, which sets it at every
  /// start; 20 until then. The unlock-all-levels operation does not read it: it raises
  /// each counter to its own mode's level count, whatever screens came first.
  static inline int totalLevelsCount = 20;
  int _videosCount1 = 0;
  int _videosCount2 = 0;
  int _videosCount3 = 0;
  /// Rewarded videos still to watch before the unlock panel opens the parking-jam mode.
  int _CarEscapeModevideosCount = 5;
  /// The fuel gauge of the running level is being refilled after a can (the mission
  /// controller sets and clears it; a new level starts without a refill).
  bool PetrolFilling = false;
  /// Hurdle hits still forgiven in the running mission.
  int Chance = 2;
  /// 1-based number of the chosen level.
  int CurrentLevel = 1;
  /// "Loose" once the running mission is lost; empty (no value) otherwise.
  std::string GameStatus;
  /// Objectives still open in the running mission.
  int Objectives = 0;
  /// Name of the road vehicle picked on the vehicle-selection screen (a name of the vehicle
  /// catalogue); empty until a vehicle is picked in this run.
  std::string SelectedVehicle;

  // Mission operations, acting on the running mission's controller (if one is registered).
  /// Lowers Objectives while it is above 0, then asks the controller to check the level.
  void TaskComplete();
  /// Marks the mission lost once; a repeated call only logs a warning. A loss reported after
  /// the level was won is ignored.
  void GameLoose(int reasonIndex);
  void PauseTimer();
  void ResumeTimer();
  /// A fuel can was picked up: the running level's gauge refills (no level: nothing).
  void RefillFuel();
  /// The coins a result panel that pays `panelReward` pays for the running level (no
  /// level: `panelReward`).
  int LevelReward(int panelReward) const;

  /// The mission controller of the running scene; `owner` is its component, so the
  /// registration ends by itself when that component is destroyed.
  void SetMissionController(eng::Component* owner, MissionOperations* operations);
  /// A mission controller runs a level that has not ended yet.
  bool LevelInPlay() const;

  /// Forgets everything, as a new launch of the app would (tests and the headless runner
  /// use it between runs; the game itself never does).
  static void ResetForNewRun();

 private:
  GameManager() = default;
  MissionOperations* Controller() const;
  eng::Ref<eng::Component> controllerOwner_;
  MissionOperations* controller_ = nullptr;
  bool repeatWarned_ = false;
};

}  // namespace game
