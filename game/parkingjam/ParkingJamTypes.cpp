/*
 * Makes the parking-jam components known to the engine under string names, each with the fields
 * and methods that can be reached by name. The mission types are registered first, then the
 * components one by one, and last an engine module that registers the level templates for each
 * engine. The strings are independent of the C++ identifiers: renaming a member forces a change to
 * the pointer here, but the string can stay, and whatever looks the member up by name depends on
 * it.
 */
#include "game/parkingjam/ParkingJamTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/MissionsTypes.h"
#include "game/parkingjam/CarPaint.h"
#include "game/parkingjam/Hurdle.h"
#include "game/parkingjam/LevelCameraFit.h"
#include "game/parkingjam/LevelExpander.h"
#include "game/parkingjam/MovementScript.h"
#include "game/parkingjam/ParkingJamLevel.h"
#include "game/parkingjam/ShakingArm.h"
#include "game/parkingjam/StayScript.h"
#include "game/parkingjam/SwipeManager.h"
#include "game/parkingjam/Tutorial.h"

namespace game {

void RegisterParkingJamTypes() {
  // Makes repeated calls harmless: the second returns before registering any type or the level
  // module again. The flag is set before the work starts, so a nested call would return at once
  // too.
  static bool done = false;
  if (done) return;
  done = true;
  // Runs ahead of the types below because parking-jam code builds on the missions code: a car that
  // hits the pedestrian looks up a Waypoints component and stops it.
  RegisterMissionsTypes();

  // Each key is exactly the spelling other data has to use, "isDraging" included. LevelComplete
  // and LevelFail are reachable by name here, while ParkingJamLevel calls them directly through
  // SwipeManager::instance.
  eng::RegisterComponent<SwipeManager>("SwipeManager")
      .Field("isDraging", &SwipeManager::isDraging)
      .Field("startTouch", &SwipeManager::startTouch)
      .Field("swipeDelta", &SwipeManager::swipeDelta)
      .Field("ms", &SwipeManager::ms)
      .Field("levelNum", &SwipeManager::levelNum)
      .Field("totalLevels", &SwipeManager::totalLevels)
      .Field("WinSound", &SwipeManager::WinSound)
      .Field("FailSound", &SwipeManager::FailSound)
      .Field("fadePanel", &SwipeManager::fadePanel)
      .Field("LoadingScreen", &SwipeManager::LoadingScreen)
      .Field("completePanel", &SwipeManager::completePanel)
      .Field("failPanel", &SwipeManager::failPanel)
      .Field("pausePanel", &SwipeManager::pausePanel)
      .Field("levelCompleteBtns", &SwipeManager::levelCompleteBtns)
      .Field("gameCompleteBtns", &SwipeManager::gameCompleteBtns)
      .Field("TutorialCompletePanel", &SwipeManager::TutorialCompletePanel)
      .Field("OrientationTutorial", &SwipeManager::OrientationTutorial)
      .Field("Cutscene", &SwipeManager::Cutscene)
      .Field("levelText", &SwipeManager::levelText)
      .Field("commentText", &SwipeManager::commentText)
      .Field("failCommentText", &SwipeManager::failCommentText)
      .Field("scoreText", &SwipeManager::scoreText)
      .Field("totalCoins", &SwipeManager::totalCoins)
      .Field("failTotalCoins", &SwipeManager::failTotalCoins)
      .Field("PanelLabel", &SwipeManager::PanelLabel)
      .Field("commentsArr", &SwipeManager::commentsArr)
      .Field("failCommentsArr", &SwipeManager::failCommentsArr)
      .Field("emojiesArr", &SwipeManager::emojiesArr)
      .Field("failEmojiesArr", &SwipeManager::failEmojiesArr)
      .Field("levelsArr", &SwipeManager::levelsArr)
      .Field("SequenceID", &SwipeManager::SequenceID)
      .Method("LevelComplete", &SwipeManager::LevelComplete)
      .Method("LevelFail", &SwipeManager::LevelFail)
      .Method("NextLevel", &SwipeManager::NextLevel)
      .Method("RestartLevel", &SwipeManager::RestartLevel)
      .Method("Home", &SwipeManager::Home)
      .Method("LevelSelection", &SwipeManager::LevelSelection)
      .Method("PauseLevel", &SwipeManager::PauseLevel)
      .Method("ResumeLevel", &SwipeManager::ResumeLevel)
      .Method("Reset", &SwipeManager::Reset);

  // Matches the list in ParkingJamLevel::Reflect entry for entry; a member added to one belongs in
  // the other as well. totalVehicles has to equal the number of cars that will report as parked,
  // since completion is tested by equality.
  eng::RegisterComponent<ParkingJamLevel>("ParkingJamLevel")
      .Field("totalVehicles", &ParkingJamLevel::totalVehicles)
      .Field("vehiclesParked", &ParkingJamLevel::vehiclesParked)
      .Field("flag", &ParkingJamLevel::flag)
      .Method("CheckCompletionStatus", &ParkingJamLevel::CheckCompletionStatus)
      .Method("CheckFailStatus", &ParkingJamLevel::CheckFailStatus);

  // Also the same list as in MovementScript::Reflect. It mixes settings with working state: SetUp
  // overwrites rb and audioSrc, and for a car with a direction flag also indexArr, time1 and
  // time2, so values given to those beforehand are lost. stayBool matters as a starting value:
  // false together with a direction flag makes the car set off by itself as soon as its lane is
  // free.
  eng::RegisterComponent<MovementScript>("MovementScript")
      .Field("speed", &MovementScript::speed)
      .Field("reverseDistance", &MovementScript::reverseDistance)
      .Field("frontExplosionEffectDist", &MovementScript::frontExplosionEffectDist)
      .Field("backExplosionEffectDist", &MovementScript::backExplosionEffectDist)
      .Field("forwardAlongPositiveX", &MovementScript::forwardAlongPositiveX)
      .Field("forwardAlongNegativeX", &MovementScript::forwardAlongNegativeX)
      .Field("forwardAlongPositiveZ", &MovementScript::forwardAlongPositiveZ)
      .Field("forwardAlongNegativeZ", &MovementScript::forwardAlongNegativeZ)
      .Field("MoveForward", &MovementScript::MoveForward)
      .Field("MoveBackward", &MovementScript::MoveBackward)
      .Field("startMoving", &MovementScript::startMoving)
      .Field("hitSound", &MovementScript::hitSound)
      .Field("parkSound", &MovementScript::parkSound)
      .Field("skidSound", &MovementScript::skidSound)
      .Field("audioSrc", &MovementScript::audioSrc)
      .Field("engineSound", &MovementScript::engineSound)
      .Field("pointsObj", &MovementScript::pointsObj)
      .Field("arm", &MovementScript::arm)
      .Field("explosionEffect", &MovementScript::explosionEffect)
      .Field("tyresTrail", &MovementScript::tyresTrail)
      .Field("waypointsArr", &MovementScript::waypointsArr)
      .Field("points", &MovementScript::points)
      .Field("parkingWalls", &MovementScript::parkingWalls)
      .Field("boundaryFlag", &MovementScript::boundaryFlag)
      .Field("indexArr", &MovementScript::indexArr)
      .Field("angryEmojies", &MovementScript::angryEmojies)
      .Field("happyEmojies", &MovementScript::happyEmojies)
      .Field("time1", &MovementScript::time1)
      .Field("time2", &MovementScript::time2)
      .Field("waypointIndex", &MovementScript::waypointIndex)
      .Field("timeIndex", &MovementScript::timeIndex)
      .Field("rb", &MovementScript::rb)
      .Field("stayBool", &MovementScript::stayBool)
      .Field("FrontBackpointDistance", &MovementScript::FrontBackpointDistance)
      .Field("BackPointReverseDistance", &MovementScript::BackPointReverseDistance)
      .Field("VehicleMoveSpeed", &MovementScript::VehicleMoveSpeed)
      .Field("VehicleMoveTime", &MovementScript::VehicleMoveTime)
      .Method("RouteStep", &MovementScript::RouteStep)
      .Method("ReversingAfterCollision", &MovementScript::ReversingAfterCollision);

  // MovementScript::LaneBusy reads this flag from the first child of an exit point, so the
  // component has to sit on that child to hold cars back.
  eng::RegisterComponent<StayScript>("StayScript").Field("stayFlag", &StayScript::stayFlag);
  // MovementScript::HitHurdle picks the hurdle's animation from these flags. With none set, a
  // hurdle still stops the car and sets it back but plays no animation of its own.
  eng::RegisterComponent<Hurdle>("Hurdle")
      .Field("forwardAlongPositiveX", &Hurdle::forwardAlongPositiveX)
      .Field("forwardAlongNegativeX", &Hurdle::forwardAlongNegativeX)
      .Field("forwardAlongPositiveZ", &Hurdle::forwardAlongPositiveZ)
      .Field("forwardAlongNegativeZ", &Hurdle::forwardAlongNegativeZ);
  eng::RegisterComponent<ShakingArm>("ShakingArm").Method("DisableObj", &ShakingArm::DisableObj);
  // A leaving car reports to Tutorial::instance with an index that CarIndex derives from its
  // object name, so renaming car objects can change which index the tutorial receives.
  eng::RegisterComponent<Tutorial>("Tutorial")
      .Field("carsArr", &Tutorial::carsArr)
      .Field("pointerArr", &Tutorial::pointerArr);
  eng::RegisterComponent<CarPaint>("CarPaint").Field("color", &CarPaint::color).Field("body", &CarPaint::body);
  eng::RegisterComponent<LevelCameraFit>("LevelCameraFit")
      .Field("minX", &LevelCameraFit::minX)
      .Field("maxX", &LevelCameraFit::maxX)
      .Field("minZ", &LevelCameraFit::minZ)
      .Field("maxZ", &LevelCameraFit::maxZ)
      .Field("height", &LevelCameraFit::height);

  // Every engine gets the level templates, expanded from the level files.
  eng::EngineModules::Register("parkingjam-levels", [](eng::Engine&) { RegisterLevelTemplates(); });
}

}  // namespace game
