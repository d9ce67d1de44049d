/*
 * Makes the mission components known to the engine under fixed text names, together with the
 * fields and methods that can be reached by name. Two helper functions register the game
 * controller and level manager types, and the rest are listed here directly. Several classes name
 * the same members in their own Reflect, so a member that is added or renamed has to be changed in
 * both places.
 */
#include "game/missions/DrivingMissionTypes.h"

#include "engine/core/GameObject.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/ActiveDisavtiveObject.h"
#include "game/missions/ChangeOfset.h"
#include "game/missions/Coin.h"
#include "game/missions/DestroyChild.h"
#include "game/missions/EnableDisableEventHandler.h"
#include "game/missions/FinishPoint.h"
#include "game/missions/GarageGate.h"
#include "game/missions/HitCounts.h"
#include "game/missions/Hurdles.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/LevelManager.h"
#include "game/missions/PanelSwitch.h"
#include "game/missions/Petrol.h"
#include "game/missions/PlayerTriggerEvent.h"
#include "game/missions/Ramp.h"
#include "game/missions/Ship.h"
#include "game/missions/TextureHandler.h"
#include "game/missions/WaterTrigger.h"
#include "game/missions/check_Dropping.h"

namespace game {

void RegisterDrivingMissionTypes() {
  RegisterGameControllerTypes();
  RegisterLevelManagerTypes();
  // Registered by name alone: it has no settings and works entirely through its collision
  // callback.
  eng::RegisterComponent<FinishPoint>("FinishPoint");
  eng::RegisterComponent<WaterTrigger>("WaterTrigger");
  eng::RegisterComponent<Hurdles>("Hurdles");
  eng::RegisterComponent<Ship>("Ship").Field("plane", &Ship::plane).Method("DisableObj", &Ship::DisableObj);
  // Delay and Delay2 must keep these names, because the coin passes them as text to Invoke;
  // renaming the functions alone would not change those calls. CoinAmount starts at 0, so a coin
  // is worth nothing until the scene sets it.
  eng::RegisterComponent<Coin>("Coin")
      .Field("CoinAmount", &Coin::CoinAmount)
      .Field("_quantity", &Coin::_quantity)
      .Field("CoinsPrefeb", &Coin::CoinsPrefeb)
      .Method("Delay", &Coin::Delay)
      .Method("Delay2", &Coin::Delay2);
  eng::RegisterComponent<Petrol>("Petrol").Method("DisableObj", &Petrol::DisableObj);
  eng::RegisterComponent<GarageGate>("GarageGate").Field("_open", &GarageGate::_open);
  eng::RegisterComponent<Ramp>("Ramp");
  // The text repeats the class's own spelling, and so do the member names of TextureHandler below.
  // Correcting a string here would break whatever looks it up under the present name.
  eng::RegisterComponent<ActiveDisavtiveObject>("ActiveDisavtiveObject")
      .Field("NextParticle", &ActiveDisavtiveObject::NextParticle)
      .Field("source", &ActiveDisavtiveObject::source)
      .Field("Checkpointclip", &ActiveDisavtiveObject::Checkpointclip)
      .Field("x", &ActiveDisavtiveObject::x)
      .Method("False", &ActiveDisavtiveObject::False);
  eng::RegisterComponent<check_Dropping>("check_Dropping");
  eng::RegisterComponent<HitCounts>("HitCounts").Field("texts", &HitCounts::texts);
  // A value given to rend does not last, since Start replaces it with the renderer on the same
  // object; scrollSpeed is the real setting.
  eng::RegisterComponent<ChangeOfset>("ChangeOfset")
      .Field("scrollSpeed", &ChangeOfset::scrollSpeed)
      .Field("rend", &ChangeOfset::rend);
  eng::RegisterComponent<TextureHandler>("TextureHandler")
      .Field("ChangePoliceMateril", &TextureHandler::ChangePoliceMateril)
      .Field("ChangeArmyMateril", &TextureHandler::ChangeArmyMateril)
      .Field("_meshRenderers", &TextureHandler::_meshRenderers)
      .Field("_Matname", &TextureHandler::_Matname)
      .Method("ChangeArmyTexture", &TextureHandler::ChangeArmyTexture)
      .Method("ChangePoliceTexture", &TextureHandler::ChangePoliceTexture);
  // The list is a result rather than a setting: it is cleared and collected again each time the
  // component is enabled.
  eng::RegisterComponent<DestroyChild>("DestroyChild").Field("CoinsArrays", &DestroyChild::CoinsArrays);
  // Both lists are filled in the scene, so they have to be exposed here for their actions to be
  // found.
  eng::RegisterComponent<EnableDisableEventHandler>("EnableDisableEventHandler")
      .Field("onEnableEvent", &EnableDisableEventHandler::onEnableEvent)
      .Field("onDisableEvent", &EnableDisableEventHandler::onDisableEvent);
  // Exposes only its two methods, which lets scene events call them by name.
  eng::RegisterComponent<PanelSwitch>("PanelSwitch").Method("Show", &PanelSwitch::Show).Method("Hide", &PanelSwitch::Hide);
  eng::RegisterComponent<PlayerTriggerEvent>("PlayerTriggerEvent")
      .Field("onPlayerEnter", &PlayerTriggerEvent::onPlayerEnter);
}

}  // namespace game
