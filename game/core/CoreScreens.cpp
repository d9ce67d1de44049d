/*
 * Gives the core screens' components, the Games record and two enums the names that scene files
 * and scripts use for them. StarRow, LinkPanel, ControlsScreen and SceneChanger are registered
 * here too.
 */
#include "game/core/CoreScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/ConsentScript.h"
#include "game/core/ControlsScreen.h"
#include "game/core/KVR_CrossPromotion.h"
#include "game/core/KVR_MainMenu.h"
#include "game/core/KVR_SplashScreen.h"
#include "game/core/LinkPanel.h"
#include "game/core/SceneChange.h"
#include "game/core/StarRow.h"

namespace game {

void RegisterCoreScreensTypes() {
  eng::RegisterEnum<Developers>({{"PebbleRoadStudio", 0}});
  // Names and numbers are paired by hand, so a value added to the enum needs its own entry here to
  // be known by name.
  eng::RegisterEnum<Promo>({{"Banner", 0}, {"Frame", 1}});
  eng::RegisterComponent<ConsentScript>("ConsentScript");
  eng::RegisterComponent<KVR_SplashScreen>("KVR_SplashScreen");
  eng::RegisterComponent<KVR_MainMenu>("KVR_MainMenu");
  eng::RegisterRecord<Games>("Games");
  eng::RegisterComponent<KVR_CrossPromotion>("KVR_CrossPromotion");
  eng::RegisterComponent<StarRow>("StarRow");
  eng::RegisterComponent<LinkPanel>("LinkPanel");
  eng::RegisterComponent<ControlsScreen>("ControlsScreen");
  eng::RegisterComponent<SceneChanger>("SceneChanger");
}

}  // namespace game
