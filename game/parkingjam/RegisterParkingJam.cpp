/*
 * Makes the parking-jam components known to the engine by name and adds a module that builds the
 * level templates. The component types are registered at once, while the templates are handed over
 * as a callback that calls RegisterLevelTemplates when an engine runs its modules.
 */
#include "game/parkingjam/RegisterParkingJam.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/parkingjam/CarPaint.h"
#include "game/parkingjam/FaceCamera.h"
#include "game/parkingjam/Hurdle.h"
#include "game/parkingjam/LevelCameraFit.h"
#include "game/parkingjam/LevelExpander.h"
#include "game/parkingjam/MovementScript.h"
#include "game/parkingjam/ParkingJamLevel.h"
#include "game/parkingjam/ReactionPicture.h"
#include "game/parkingjam/ShakingArm.h"
#include "game/parkingjam/StayScript.h"
#include "game/parkingjam/SwipeManager.h"
#include "game/parkingjam/Tutorial.h"

namespace game {

// Calling this does not itself build a level: the callback at the end captures nothing and ignores
// the engine it is given.
void RegisterParkingJamTypes() {
  // The string is a literal separate from the class name, so renaming a class leaves its
  // registered name as it was.
  eng::RegisterComponent<SwipeManager>("SwipeManager");
  eng::RegisterComponent<ParkingJamLevel>("ParkingJamLevel");
  eng::RegisterComponent<MovementScript>("MovementScript");
  eng::RegisterComponent<StayScript>("StayScript");
  eng::RegisterComponent<Hurdle>("Hurdle");
  eng::RegisterComponent<ShakingArm>("ShakingArm");
  eng::RegisterComponent<Tutorial>("Tutorial");
  eng::RegisterComponent<CarPaint>("CarPaint");
  eng::RegisterComponent<LevelCameraFit>("LevelCameraFit");
  eng::RegisterComponent<ReactionPicture>("ReactionPicture");
  eng::RegisterComponent<FaceCamera>("FaceCamera");

  // Every engine gets the level templates, expanded from the level files.
  eng::EngineModules::Register("parkingjam-levels", [](eng::Engine&) { RegisterLevelTemplates(); });
}

}  // namespace game
