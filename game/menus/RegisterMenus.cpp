/*
 * Makes the menu components, the plain records they use and the reward enum known to the engine by
 * name, and adds an engine module that applies the stored volumes.
 */
#include "game/menus/RegisterMenus.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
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

namespace game {

void RegisterMenusTypes() {
  // The string is the registered name, separate from the C++ one: renaming a class does not change
  // it, and editing the string does.
  eng::RegisterComponent<MoneyCounterAdd>("MoneyCounterAdd");
  eng::RegisterComponent<MenuPanel>("MenuPanel");
  eng::RegisterComponent<SettingsPanel>("SettingsPanel");
  eng::RegisterComponent<LevelSelectionCard>("LevelSelectionCard");
  eng::RegisterComponent<KVR_LevelSelection>("KVR_LevelSelection");
  // Plain structs marked kIsRecord are registered as records, since they are not components with
  // an object of their own.
  eng::RegisterRecord<PlayerAttributes>("PlayerAttributes");
  eng::RegisterRecord<Selection_Elements>("Selection_Elements");
  eng::RegisterComponent<KVR_PlayerSelection>("KVR_PlayerSelection");
  eng::RegisterComponent<CoinsCounter>("CoinsCounter");
  eng::RegisterComponent<PurchasePanel>("PurchasePanel");
  // Names and numbers are paired by hand, so a change to the RewardType enum has to be repeated
  // here.
  eng::RegisterEnum<RewardType>({{"COINS", 0}, {"PLAYER", 1}, {"REMOVE_ADS", 2}, {"UNLOCK_ALL_Cars", 3},
                                 {"UNLOCK_EVERYTHING", 4}, {"UNLOCK_ALL_MODES", 5}});
  eng::RegisterRecord<KVR_RewardItem>("KVR_RewardItem");
  eng::RegisterComponent<KVR_DailyRewards>("KVR_DailyRewards");
  eng::RegisterComponent<CoinsStoreManager>("CoinsStoreManager");
  eng::RegisterComponent<KVR_OfferWall>("KVR_OfferWall");
  // A run that starts in a level (--scene) hears the stored volumes too, not only the menus.
  eng::EngineModules::Register("sound-settings", [](eng::Engine&) { SettingsPanel::ApplyStoredVolumes(); });
}

}  // namespace game
