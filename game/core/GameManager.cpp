/*
 * Keeps the run-wide game state in one function-local static object and forwards mission
 * operations to the registered controller. TaskComplete and GameLoose change the state first and
 * call OnLevelCheck afterwards, so the controller finds the new values. Without a live controller
 * those state changes still happen, while the timer and refill calls do nothing and LevelReward
 * hands back its argument.
 */
#include "game/core/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace game {

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

void GameManager::ResetForNewRun() {
  GameManager& g = Instance();
  // Assigning over the singleton keeps references from Instance() valid and also drops the
  // controller registration. The static totalLevelsCount is not part of the object, so it is reset
  // separately.
  g = GameManager();
  totalLevelsCount = 20;
}

void GameManager::SetMissionController(eng::Component* owner, MissionOperations* operations) {
  controllerOwner_ = owner;
  controller_ = owner ? operations : nullptr;
}

// The raw pointer is handed out only while the owner Ref still holds, because it would dangle once
// the component is destroyed.
MissionOperations* GameManager::Controller() const { return controllerOwner_ ? controller_ : nullptr; }

bool GameManager::LevelInPlay() const {
  MissionOperations* c = Controller();
  return c && !c->LevelOver();
}

void GameManager::TaskComplete() {
  if (Objectives > 0) --Objectives;
  if (auto* c = Controller()) c->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
  MissionOperations* c = Controller();
  if (c && c->LevelOver() && GameStatus != "Loose") return;  // won already
  if (GameStatus == "Loose") {
    // Said once per loss: a car still against the hurdle, or still in the water, keeps
    // reporting, and the log needs the fact only once.
    if (!repeatWarned_) eng::Debug::LogWarning("Game loose being called multiple times !");
    repeatWarned_ = true;
    return;
  }
  // Set before the controller is told, so a GameLoose call made from inside OnLevelCheck ends in
  // the repeat branch above.
  GameStatus = "Loose";
  repeatWarned_ = false;
  if (c) c->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer() {
  if (auto* c = Controller()) c->SetTimerPaused(true);
}

void GameManager::ResumeTimer() {
  if (auto* c = Controller()) c->SetTimerPaused(false);
}

void GameManager::RefillFuel() {
  if (auto* c = Controller()) c->StartRefill();
}

int GameManager::LevelReward(int panelReward) const {
  const MissionOperations* c = Controller();
  return c ? c->LevelReward(panelReward) : panelReward;
}

void GameManager::Reflect(eng::TypeBuilder<GameManager>& t) {
  t.Field("Initialized", &GameManager::Initialized)
      .Static("totalLevelsCount", &GameManager::totalLevelsCount)
      .Field("_videosCount1", &GameManager::_videosCount1)
      .Field("_videosCount2", &GameManager::_videosCount2)
      .Field("_videosCount3", &GameManager::_videosCount3)
      .Field("_CarEscapeModevideosCount", &GameManager::_CarEscapeModevideosCount)
      .Field("PetrolFilling", &GameManager::PetrolFilling)
      .Field("Chance", &GameManager::Chance)
      .Field("CurrentLevel", &GameManager::CurrentLevel)
      .Field("GameStatus", &GameManager::GameStatus)
      .Field("Objectives", &GameManager::Objectives)
      .Field("SelectedVehicle", &GameManager::SelectedVehicle);
}

}  // namespace game
