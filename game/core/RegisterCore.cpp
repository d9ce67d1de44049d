/*
 * Connects the core types to the engine's reflection and hands the ad manager callbacks onto the
 * game's state. The callbacks look up the current record and GameManager when they are called, so
 * registration can run before a record exists. The promotion list is built afresh on each request
 * from the mode table and the record's unlock flags.
 */
#include "game/core/RegisterCore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/GameManager.h"
#include "game/core/GameTutorial.h"
#include "game/core/KVRDemo.h"
#include "game/core/SaveData.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"
#include "engine/core/Scene.h"
#include "kits/ads/HousePromotion.h"
#include "game/core/VehicleCatalogue.h"
#include "game/services/KVR_AdsManager.h"
#include "game/core/Waypoints.h"

namespace game {

std::vector<std::string> AdPromotions() {
  // The house ads' names of the modes, by number.
  static const char* const kNames[] = {"", "Road Vehicles", "Animal", "Plane", "Parking", "Formula", "Army", "Parking Jam"};
  // Without a record the list stays empty; the studio fallback below needs a record too.
  const SaveData* record = SaveData::Instance.get();
  if (!record) return {};
  // The mode on screen now, if the player is in one of its levels.
  const int active = eng::SceneManager::GetActiveScene().buildIndex();
  int playing = 0;
  // Driving modes may share a scene, so the record's chosen mode must match as well; the puzzle is
  // recognised by its scene alone.
  for (const ModeInfo& m : AllModes())
    if (eng::SceneManager::BuildIndexOf(ScenesName(m.scene)) == active && (m.number == record->ModesNum || !m.Driving()))
      playing = m.number;
  std::vector<std::string> names;
  // The range check keeps the index inside kNames, whose blank slot 0 lets mode 1 read entry 1. A
  // mode 8 would need both a name and a wider range.
  for (const ModeInfo& m : AllModes())
    if (!m.Unlocked(*record) && m.number != playing && m.number >= 1 && m.number <= 7) names.push_back(kNames[m.number]);
  // Also reached when the only locked mode is the one being played.
  if (names.empty()) names.push_back(kits::kStudioGames);
  return names;
}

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
  // The provider asks for the pointer each time because start-up replaces the record; a pointer
  // stored here would go stale.
  eng::TypeRegistry::SetInstanceProvider("SaveData", [] { return eng::Instance(SaveData::Instance.get()); });
  eng::TypeRegistry::SetInstanceProvider("GameManager", [] { return eng::Instance(&GameManager::Instance()); });
  // The ad requests go by the record's ads flag and by whether a level is being driven.
  KVR_AdsManager::SetGameFacts({.adsRemoved = [] { return SaveData::Instance && SaveData::Instance->RemoveAds; },
                                .levelInPlay = [] { return GameManager::Instance().LevelInPlay(); },
                                .promotions = [] { return AdPromotions(); }});
}

}  // namespace game
