/*
 * Starts and forgets a run, with GameManager's Initialized flag making the start-up step run once.
 */
#include "game/core/StartUp.h"

#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/LevelBests.h"

namespace game {

void RunStartUpStep() {
  GameManager& gm = GameManager::Instance();
  if (gm.Initialized) return;
  SaveData::Instance = std::make_shared<SaveData>();
  // The new record must already be current, because loading fills it.
  KVR_SaveLoad::LoadProgress();
  gm.Initialized = true;
}

void StartNewRun() {
  GameManager::ResetForNewRun();
  LevelBests::ResetForNewRun();
  SaveData::Instance.reset();
}

}  // namespace game
