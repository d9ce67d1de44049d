/*
 * Makes the enums, records and components of the missions known to the engine, each under a name
 * equal to its C++ type. Where a block has enums or records, they come ahead of its components.
 * The last step adds the route subject for scripts, whose callback looks up the current level only
 * when it is asked, so no level has to exist at registration.
 */
#include "game/missions/RegisterMissions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/media/LineRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/missions/ActiveDisavtiveObject.h"
#include "game/missions/Car2dBonus.h"
#include "game/missions/Car2dCamera.h"
#include "game/missions/Car2dController.h"
#include "game/missions/Car2dFinish.h"
#include "game/missions/Car2dGround.h"
#include "game/missions/ChangeOfset.h"
#include "game/missions/ChangePlayer.h"
#include "game/missions/Coin.h"
#include "game/missions/DestroyChild.h"
#include "game/missions/DrawMapPath.h"
#include "game/missions/FollowActivePlayer.h"
#include "game/missions/EnableDisableEventHandler.h"
#include "game/missions/FinishPoint.h"
#include "game/missions/FinishReport.h"
#include "game/missions/GarageGate.h"
#include "game/missions/HitCounts.h"
#include "game/missions/Hurdles.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/LevelManager.h"
#include "game/missions/Level_Data.h"
#include "game/missions/PanelSwitch.h"
#include "game/missions/Pedestrian.h"
#include "game/missions/PedestrianSpawner.h"
#include "game/missions/PedestrianSystemManager.h"
#include "game/missions/Petrol.h"
#include "game/missions/PlayerTriggerEvent.h"
#include "game/missions/Ramp.h"
#include "game/missions/RouteWatch.h"
#include "game/missions/Ship.h"
#include "game/missions/TextureHandler.h"
#include "game/missions/WaterTrigger.h"
#include "game/missions/WaterWarning.h"
#include "game/missions/PlayArea.h"
#include "game/missions/FuelWarning.h"
#include "game/missions/KeysLegend.h"
#include "game/missions/LevelPause.h"
#include "game/missions/LossReason.h"
#include "game/missions/Waypoint.h"
#include "game/missions/check_Dropping.h"

namespace game {

// The header promises that a repeated call is safe, so whatever is added here must tolerate
// running twice, RegisterRouteWatch included.
void RegisterMissionsTypes() {
  // The mission controller and the records of its scene.
  eng::RegisterEnum<RewardTypes>({{"Coins", 0}, {"Other", 1}});
  // These numbers are written by hand beside the enum, and nothing here checks one against the
  // other, so a new or renumbered reason has to be changed in both places. The same values travel
  // as plain ints: Ship, PlayArea and WaterTrigger cast their reason before passing it to
  // GameLoose.
  eng::RegisterEnum<LossReason>({{"Unknown", 0}, {"FuelEmpty", 1}, {"Hurdle", 2}, {"Water", 3}, {"Sea", 4},
                                 {"Ship", 5}, {"OutOfBounds", 6}, {"TimeUp", 7}});
  // Apart from Level_Data, none of these records has a header of its own name in the list above;
  // their declarations arrive through the other mission headers.
  eng::RegisterRecord<Reward_Info>("Reward_Info");
  eng::RegisterRecord<Reward_Data>("Reward_Data");
  eng::RegisterRecord<ItemSpawner>("ItemSpawner");
  eng::RegisterRecord<Objectives_Info>("Objectives_Info");
  eng::RegisterRecord<GameOver>("GameOver");
  eng::RegisterRecord<Level_Data>("Level_Data");
  eng::RegisterRecord<Game_Dialogues>("Game_Dialogues");
  eng::RegisterRecord<SFX_Objects>("SFX_Objects");
  // PlayArea, WaterTrigger and the route subject reach this component through its static instance
  // and test it for null. Without it PlayArea has no level to measure and the route subject
  // reports nothing.
  eng::RegisterComponent<KVR_GameController>("KVR_GameController");
  eng::RegisterComponent<PanelSwitch>("PanelSwitch");
  eng::RegisterComponent<FinishReport>("FinishReport");

  // Multi-vehicle levels.
  eng::RegisterRecord<PlayerData>("PlayerData");
  // PlayerVehiclePosition reads the vehicle under control from this component's lists. Without an
  // instance it returns false, and PlayArea then skips its check for that frame.
  eng::RegisterComponent<LevelManager>("LevelManager");
  eng::RegisterComponent<ChangePlayer>("ChangePlayer");

  // Mission objects.
  eng::RegisterComponent<FinishPoint>("FinishPoint");
  eng::RegisterComponent<WaterTrigger>("WaterTrigger");
  eng::TrackRunning<WaterTrigger>();  // the water's-edge warning looks at every one each frame
  // Its Update calls Warn on frames with a player vehicle, a level in play and time running; Warn
  // walks FindObjectsOfType over the water triggers, the lookup that the tracking above is for.
  eng::RegisterComponent<WaterWarning>("WaterWarning");
  eng::RegisterComponent<PlayArea>("PlayArea");
  eng::RegisterComponent<FuelWarning>("FuelWarning");
  eng::RegisterComponent<KeysLegend>("KeysLegend");
  eng::RegisterComponent<LevelPause>("LevelPause");
  eng::RegisterComponent<Hurdles>("Hurdles");
  // Ship and Petrol both hide themselves by a delayed Invoke of "DisableObj", which is why their
  // Reflect functions register that method as well.
  eng::RegisterComponent<Ship>("Ship");
  eng::RegisterComponent<Coin>("Coin");
  eng::RegisterComponent<Petrol>("Petrol");
  eng::TrackRunning<Petrol>();  // the low-fuel marker looks for the nearest each frame
  eng::RegisterComponent<GarageGate>("GarageGate");
  // Ramp declares neither fields nor a Reflect of its own; its name is all there is to register.
  eng::RegisterComponent<Ramp>("Ramp");
  eng::RegisterComponent<ActiveDisavtiveObject>("ActiveDisavtiveObject");
  eng::RegisterComponent<check_Dropping>("check_Dropping");
  eng::RegisterComponent<HitCounts>("HitCounts");
  eng::RegisterComponent<ChangeOfset>("ChangeOfset");
  eng::RegisterComponent<TextureHandler>("TextureHandler");
  eng::RegisterComponent<DestroyChild>("DestroyChild");
  eng::RegisterComponent<EnableDisableEventHandler>("EnableDisableEventHandler");
  eng::RegisterComponent<PlayerTriggerEvent>("PlayerTriggerEvent");

  // Path walkers, pedestrians and the route line.
  eng::RegisterComponent<DrawMapPath>("DrawMapPath");
  eng::RegisterComponent<FollowActivePlayer>("FollowActivePlayer");
  // As with LossReason, the names and numbers of these two enums are kept in step by hand.
  eng::RegisterEnum<MovementType>({{"WALK", 0}, {"RUN", 1}});
  eng::RegisterEnum<SpawnType>({{"SPAWNER", 0}, {"AUTO", 1}});
  eng::RegisterComponent<Pedestrian>("Pedestrian");
  eng::RegisterComponent<Waypoint>("Waypoint");
  eng::RegisterComponent<PedestrianSpawner>("PedestrianSpawner");
  eng::RegisterComponent<PedestrianSystemManager>("PedestrianSystemManager");

  // The side-view car scene.
  eng::RegisterComponent<Car2dController>("Car2dController");
  eng::RegisterComponent<Car2dFinish>("Car2dFinish");
  eng::RegisterComponent<Car2dGround>("Car2dGround");
  eng::RegisterComponent<Car2dCamera>("Car2dCamera");
  eng::RegisterComponent<Car2dBonus>("Car2dBonus");
  // There is no include named after Car2dCoin above; its declaration comes in through one of the
  // other headers.
  eng::RegisterComponent<Car2dCoin>("Car2dCoin");

  // What scripts may watch of a level: the player against the level's route.
  RegisterRouteWatch();
}

}  // namespace game
