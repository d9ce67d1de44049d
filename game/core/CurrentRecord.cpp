/*
 * Hands out the shared progress record, filling it on first use, and can replace it with a blank
 * one.
 */
#include "game/core/CurrentRecord.h"

#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/StartUp.h"

namespace game {

SaveData& CurrentRecord() {
  if (!SaveData::Instance) {
    if (!GameManager::Instance().Initialized) RunStartUpStep();
    else KVR_SaveLoad::LoadProgress();
  }
  return *SaveData::Instance;
}

SaveData& ResetRecord() {
  KVR_SaveLoad::DeleteProgress();
  // References taken earlier from CurrentRecord do not follow to this new object; fetch the record
  // again after a reset.
  SaveData::Instance = std::make_shared<SaveData>();
  KVR_SaveLoad::SaveProgress();
  return *SaveData::Instance;
}

}  // namespace game
