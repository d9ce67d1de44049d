#include "game/core/RegisterCore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/GameManager.h"
#include "game/core/GameTutorial.h"
#include "game/core/KVRDemo.h"
#include "game/core/SaveData.h"
#include "game/core/Scenes.h"
#include "game/core/VehicleCatalogue.h"
#include "game/services/KVR_AdsManager.h"
#include "game/core/Waypoints.h"

namespace game {

void RegisterCoreTypes() {
  eng::RegisterRecord<PlayerSaveableAttributes>("PlayerSaveableAttributes");
  eng::RegisterRecord<KVR_DailyRewardSaveableAttributes>("KVR_DailyRewardSaveableAttributes");
  eng::RegisterRecord<KVR_DailyRewardsSaveableData>("KVR_DailyRewardsSaveableData");
  eng::RegisterRecord<SaveData>("SaveData");
  RegisterScenesEnum();
  eng::RegisterRecord<VehicleEntry>("VehicleEntry");
  eng::RegisterComponent<Waypoints>("Waypoints");
  eng::RegisterComponent<GameTutorial>("GameTutorial");
  eng::RegisterComponent<KVRDemo>("KVRDemo");
  eng::RegisterRecord<GameManager>("GameManager");
  eng::TypeRegistry::SetInstanceProvider("SaveData", [] { return eng::Instance(SaveData::Instance.get()); });
  eng::TypeRegistry::SetInstanceProvider("GameManager", [] { return eng::Instance(&GameManager::Instance()); });
  // The ad requests go by the record's ads flag and by whether a level is being driven.
  KVR_AdsManager::SetGameFacts({.adsRemoved = [] { return SaveData::Instance && SaveData::Instance->RemoveAds; },
                                .levelInPlay = [] { return GameManager::Instance().LevelInPlay(); }});
}

}  // namespace game
