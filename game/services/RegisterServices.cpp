/*
 * Makes the placement names and the analytics component known to the engine, and ties the flush of
 * failed analytics checks to the end of each update.
 */
#include "game/services/RegisterServices.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/AdPlacement.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void RegisterServicesTypes() {
  eng::RegisterEnum<AdPlacement>({{"Default", 27}, {"MainMenu", 1}, {"SelectionScene", 2}, {"FinalScene", 3},
                                  {"OnSuccess", 4}, {"OnFailure", 5}, {"OnPause", 6}, {"StoreScene", 7},
                                  {"Gameplay", 8}, {"MidScene1", 9}, {"MidScene2", 10}, {"MidScene3", 11},
                                  {"AppExit", 12}, {"LoadingScene1", 13}, {"LoadingScene2", 14}, {"onReward", 15}});
  eng::RegisterComponent<AnalyticsManager>("AnalyticsManager");
  // Static so that the two captureless lambdas can share it: the id stored by the first is the one
  // the second removes.
  static int hook = 0;
  eng::EngineModules::Register(
      "analytics-manager",
      [](eng::Engine& e) { hook = e.AddHook(eng::FramePhase::AfterUpdate, [] { AnalyticsManager::FlushCheckErrors(); }); },
      [](eng::Engine& e) { e.RemoveHook(hook); });
}

}  // namespace game
