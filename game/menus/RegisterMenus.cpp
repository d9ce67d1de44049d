/*
 * Makes the menu components, records and reward enum known to the engine by name, and gives Helper
 * a way to obtain the vehicle list. The catalogue is not read during registration: Helper receives
 * a function that loads it anew on each call and passes on just the name and lock state of a
 * vehicle.
 */
#include "game/menus/RegisterMenus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Log.h"
#include "game/core/Helper.h"
#include "game/menus/CoinsCounter.h"
#include "game/menus/CoinsStoreManager.h"
#include "game/menus/KVR_DailyRewards.h"
#include "game/menus/KVR_LevelSelection.h"
#include "game/menus/KVR_PlayerSelection.h"
#include "game/menus/LevelSelectionCard.h"
#include "game/menus/MenuPanel.h"
#include "game/menus/MoneyCounterAdd.h"
#include "game/menus/PurchasePanel.h"
#include "game/menus/SettingsPanel.h"
#include "game/menus/VehicleCatalogue.h"

namespace game {

void RegisterMenusTypes() {
  eng::RegisterComponent<MoneyCounterAdd>("MoneyCounterAdd");
  eng::RegisterComponent<MenuPanel>("MenuPanel");
  eng::RegisterComponent<SettingsPanel>("SettingsPanel");
  eng::RegisterComponent<LevelSelectionCard>("LevelSelectionCard");
  eng::RegisterComponent<KVR_LevelSelection>("KVR_LevelSelection");
  // These two records are the types of fields in KVR_PlayerSelection and are registered ahead of
  // it.
  eng::RegisterRecord<PlayerAttributes>("PlayerAttributes");
  eng::RegisterRecord<Selection_Elements>("Selection_Elements");
  eng::RegisterComponent<KVR_PlayerSelection>("KVR_PlayerSelection");
  eng::RegisterRecord<VehicleEntry>("VehicleEntry");
  eng::RegisterComponent<CoinsCounter>("CoinsCounter");
  eng::RegisterComponent<PurchasePanel>("PurchasePanel");
  // The names and numbers are written out by hand, so a change to RewardType has to be repeated
  // here.
  eng::RegisterEnum<RewardType>({{"COINS", 0}, {"PLAYER", 1}, {"REMOVE_ADS", 2}, {"UNLOCK_ALL_Cars", 3},
                                 {"UNLOCK_EVERYTHING", 4}, {"UNLOCK_ALL_MODES", 5}});
  eng::RegisterRecord<KVR_RewardItem>("KVR_RewardItem");
  eng::RegisterComponent<KVR_DailyRewards>("KVR_DailyRewards");
  eng::RegisterComponent<CoinsStoreManager>("CoinsStoreManager");
  eng::RegisterComponent<KVR_OfferWall>("KVR_OfferWall");
  // The unlock operations complete the record's vehicle list from the same catalogue the
  // vehicle-selection screen shows.
  Helper::SetVehicleCatalogue([] {
    std::vector<PlayerSaveableAttributes> out;
    std::vector<VehicleEntry> list;
    std::string error;
    // Load leaves the list empty on failure, so an unreadable catalogue gives a warning and an
    // empty result, not a partial one.
    if (!VehicleCatalogue::Load(VehicleCatalogue::kRoadVehicles, list, error))
      eng::Debug::LogWarning("Vehicle catalogue: " + error);
    // Locked is the state given in the catalogue, not what the player has already opened.
    for (const VehicleEntry& v : list) out.push_back({v.Name, v.Locked});
    return out;
  });
}

}  // namespace game
