// Any bytes as the parking-jam level list (a text naming "levels") or else as its first level,
// read as the engine reads them at its start, and the mode played for a few frames on
// level 1: a refused file is fine, a crash is not.
#include "FuzzGame.h"

#include <string_view>

#include "engine/core/SceneLoader.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/parkingjam/LevelExpander.h"

namespace {
const char* const kList = "levels/parkingjam/levels.json";
const char* const kFirst = "levels/parkingjam/level01.json";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ReplaceableAssets({kList, kFirst});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string shippedList = fuzz::ReadFile(fuzz::AssetPath(kList));
  static const std::string shippedFirst = fuzz::ReadFile(fuzz::AssetPath(kFirst));
  fuzz::Game();
  fuzz::FreshLaunch();
  const bool list = std::string_view(reinterpret_cast<const char*>(data), size).find("\"levels\"") != std::string_view::npos;
  fuzz::WriteFile(fuzz::AssetPath(kList), reinterpret_cast<const uint8_t*>(shippedList.data()), shippedList.size());
  fuzz::WriteFile(fuzz::AssetPath(kFirst), reinterpret_cast<const uint8_t*>(shippedFirst.data()), shippedFirst.size());
  fuzz::WriteFile(fuzz::AssetPath(list ? kList : kFirst), data, size);
  eng::SceneLoader::ForgetPrefabs();
  std::string error;
  if (game::RegisterLevelTemplates(&error) == 0) return 0;
  game::RunStartUpStep();
  game::SaveData::Instance->ParkingJamLevels = 1;
  fuzz::StartScene("ParkingJamMode", 10);
  return 0;
}
