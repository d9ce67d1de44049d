#include "ModeFixture.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/EngineTypes.h"
#include "engine/media/RegisterMedia.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/tween/RegisterTween.h"
#include "engine/ui/RegisterUi.h"
#include "game/core/StartUp.h"
#include "game/parkingjam/ParkingJamTypes.h"
#include "game/services/Services.h"

namespace pjtest {

void RegisterEverything() {
  eng::RegisterEngineTypes();
  eng::RegisterPhysics();
  eng::RegisterUi();
  eng::RegisterTween();
  eng::RegisterMedia();
  game::RegisterGameCoreTypes();
  game::RegisterGameServicesTypes();
  game::RegisterParkingJamTypes();
}

eng::HarnessOptions ModeOptions(unsigned seed) {
  RegisterEverything();
  eng::HarnessOptions o;
  o.width = 720;
  o.height = 1280;
  o.seed = seed;
  o.echoLog = std::getenv("PJ_ECHO") != nullptr;
  o.scenes = {eng::SceneEntry{"ParkingJamMode", "ParkingJamMode.json", {}}};
  return o;
}

game::SaveData& FreshRecord(int parkingJamLevel) {
  game::StartNewRun();
  game::SaveData::Instance = std::make_shared<game::SaveData>();
  game::SaveData::Instance->ParkingJamLevels = parkingJamLevel;
  return *game::SaveData::Instance;
}

bool LoadMode(eng::Harness& h, std::string* error) {
  if (h.LoadScene("ParkingJamMode")) return true;
  if (error) *error = h.log().empty() ? "load failed" : h.log().back().text;
  return false;
}

bool StartMode(eng::Harness& h, std::string* error) {
  if (!LoadMode(h, error)) return false;
  h.RunSeconds(0.6);
  return true;
}

std::string LevelScriptPath(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.script", level);
  return eng::File::Join(eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "parkingjam"), name);
}

}  // namespace pjtest
