// Every way of losing a driving level, played by the scripts of assets/scripts/missions/hazards/:
// each script's first line says how the game is started ("# run: --scene GamePlay --mode M
// --level L", the game's own flags), the script drives into its hazard and ends on the failed
// panel. A lost level raises no counter in the save file and pays no reward: the coins saved
// afterwards are the coins before plus what the run's coin pickups paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "MissionFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Random.h"
#include "engine/testing/ScriptRunner.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/missions/KVR_GameController.h"

namespace missiontest {
namespace {

namespace fs = std::filesystem;

fs::path HazardFolder() {
  return fs::path(eng::Application::assetsPath()) / "scripts" / "missions" / "hazards";
}

std::vector<std::string> HazardScripts() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(HazardFolder(), ec))
    if (e.is_regular_file() && e.path().extension() == ".script") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct RunLine {
  std::string scene;
  int mode = 0, level = 0;
  std::optional<unsigned> seed;
  std::string vehicle;
};

// The first line of a hazard script: "# run: --scene NAME --mode M --level L" (also --seed N,
// --vehicle NAME). Nullopt with the reason in `error` when it is not one.
std::optional<RunLine> ParseRunLine(const std::string& text, std::string& error) {
  const std::string firstLine = text.substr(0, text.find('\n'));
  std::istringstream in(firstLine);
  std::string hash, run;
  in >> hash >> run;
  if (hash != "#" || run != "run:") {
    error = "the first line is not '# run: --scene NAME --mode M --level L' but '" + firstLine + "'";
    return std::nullopt;
  }
  RunLine r;
  std::string flag, value;
  while (in >> flag) {
    if (!(in >> value)) {
      error = flag + " has no value";
      return std::nullopt;
    }
    try {
      if (flag == "--scene") r.scene = value;
      else if (flag == "--mode") r.mode = std::stoi(value);
      else if (flag == "--level") r.level = std::stoi(value);
      else if (flag == "--seed") r.seed = static_cast<unsigned>(std::stoul(value));
      else if (flag == "--vehicle") r.vehicle = value;
      else {
        error = "unknown flag " + flag;
        return std::nullopt;
      }
    } catch (const std::exception&) {
      error = flag + " takes a whole number, not '" + value + "'";
      return std::nullopt;
    }
  }
  if (r.scene.empty() || r.mode < 1 || r.mode > 6 || r.level < 1) {
    error = "the run line needs --scene, --mode 1 to 6 and --level 1 or more";
    return std::nullopt;
  }
  return r;
}

const char* CounterOf(int mode) {
  static const char* names[] = {"VehicleLevel", "AnimalLevel", "PlaneLevel", "ParkingLevel", "FormulaLevel", "ArmyLevel"};
  return names[mode - 1];
}

class Hazard : public GameScenes, public ::testing::WithParamInterface<std::string> {};

TEST_P(Hazard, TheScriptEndsOnTheFailedPanelWithNothingRaisedOrPaid) {
  const std::string file = (HazardFolder() / GetParam()).string();
  std::optional<std::string> text = eng::File::ReadAllText(file);
  ASSERT_TRUE(text) << file << ": cannot be read";
  std::string error;
  std::optional<RunLine> run = ParseRunLine(*text, error);
  ASSERT_TRUE(run) << file << ": " << error;

  // The level is the newest open one of its mode, so a win would raise the counter.
  game::SaveData& s = RecordOpen(run->mode, run->level);
  s.Coins = 250;
  game::GameManager::Instance().SelectedVehicle = run->vehicle;
  ASSERT_TRUE(game::KVR_SaveLoad::SaveProgress());
  if (run->seed) eng::Random::InitState(*run->seed);
  ASSERT_TRUE(h.LoadScene(run->scene)) << file;
  h.Step(1);
  auto* controller = game::KVR_GameController::instance.Get();
  ASSERT_TRUE(controller) << file;
  game::Level_Data* entry = controller->CurrentLevelData();
  eng::GameObject* level = entry ? entry->LevelObject.Get() : nullptr;
  ASSERT_TRUE(level) << file << ": the run line names no level of the scene";
  CoinPickups* pickups = level->AddComponent<CoinPickups>();

  eng::ScriptResult r = eng::ScriptRunner(h).Run(*text, file);
  ASSERT_TRUE(r.ok) << r.message;
  h.RunSeconds(3);  // the loss routine has shown its panel and would have paid by now
  EXPECT_EQ(game::GameManager::Instance().GameStatus, "Loose") << file;
  EXPECT_TRUE(Active("GameController/Canvas/LevelFailed")) << file;
  EXPECT_FALSE(Active("GameController/Canvas/LevelComplete")) << file;
  EXPECT_EQ(Saved(CounterOf(run->mode)), run->level) << file;
  EXPECT_EQ(Saved("Coins"), 250 + pickups->coins) << file;
}

// Every folder entry is a test named after its file.
std::string TestName(const ::testing::TestParamInfo<std::string>& i) {
  std::string name = fs::path(i.param).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Hazard, ::testing::ValuesIn(HazardScripts()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Hazard);

TEST(HazardScripts, TheFolderHoldsScripts) {
  EXPECT_FALSE(HazardScripts().empty()) << HazardFolder() << " holds no .script file";
}

}  // namespace
}  // namespace missiontest
