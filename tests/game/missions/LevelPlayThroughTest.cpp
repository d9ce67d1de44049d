// Every shipped driving level played through by its script (assets/scripts/missions/) on the
// real scene files: the level's vehicle drives itself along the level's route (the vehicle
// kits' autopilot), the level ends on its complete panel without a loss, and the mode's
// counter is raised in the save file.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Reflection.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/media/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/StartUp.h"
#include "kits/minimap/MiniMap.h"

namespace missiontest {
namespace {

struct LevelCase {
  const char* name;
  int mode, level;
  const char* scene;
  const char* script;
  const char* counter;
  const char* levelObject = script;
};

class PlayThrough : public MissionTest, public ::testing::WithParamInterface<LevelCase> {
 protected:
  PlayThrough() {
    // The game's scene files at their own build indices: GamePlay 4, ParkingMode 5.
    h.engine().buildList()[4] = {"GamePlay", "GamePlay.json", {}};
    h.engine().buildList().push_back({"ParkingMode", "ParkingMode.json", {}});
  }
};

std::string ScriptPath(const std::string& name) {
  return eng::File::Join(eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "missions"),
                         name + ".script");
}

TEST_P(PlayThrough, TheLevelEndsOnItsCompletePanelWithTheCounterSaved) {
  const LevelCase& c = GetParam();
  game::SaveData& s = Record(c.mode, c.level);
  for (int* counter : {&s.VehicleLevel, &s.AnimalLevel, &s.PlaneLevel, &s.ParkingLevel, &s.FormulaLevel, &s.ArmyLevel})
    *counter = c.level;
  ASSERT_TRUE(h.LoadScene(c.scene));
  h.Step(2);
  // The road car in army colours in mode 6, in its own in mode 1.
  eng::GameObject* shell = h.Find(std::string("Levels/") + c.levelObject + "/RoadCar(Clone)/Shell");
  if (c.mode == 6) {
    ASSERT_TRUE(shell);
  }
  if (shell) {
    EXPECT_EQ(shell->GetComponent<eng::MeshRenderer>()->materials().at(0).name, c.mode == 6 ? "ArmyPaint" : "Paint");
  }
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(ScriptPath(c.script));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NE(game::GameManager::Instance().GameStatus, "Loose");
  EXPECT_EQ(Saved(c.counter), c.level + 1);
  // The map follows the driven vehicle, except in the parking mode, which never points it.
  kits::MiniMap* map = h.Find("GameController/Canvas/HUD/MiniMap")->GetComponent<kits::MiniMap>();
  EXPECT_EQ(map->target.Get() == nullptr, c.mode == 4);
}

// The buttons of the real panels, pressed as a player would: pause and resume, then the next
// level from the complete panel once its reward has been counted.
class Panels : public PlayThrough {};

TEST_F(Panels, PauseResumeAndNextLevelByTheirButtons) {
  Record(1, 1);
  ASSERT_TRUE(h.LoadScene("GamePlay"));
  eng::ScriptResult r = eng::ScriptRunner(h).Run(R"(frames 2
tap @GameController/Canvas/HUD/PauseButton
expect active @GameController/Canvas/PauseMenu
expect log "Scene : Game Play - Level : 1"
expect active @Levels/Vehicles01/TutorialUI/Msg1
tap @GameController/Canvas/PauseMenu/Card/Buttons/Resume
expect inactive @GameController/Canvas/PauseMenu
autopilot @Levels/Vehicles01/Route 14
wait 22
expect active @GameController/Canvas/LevelComplete/Card/Buttons
expect text @GameController/Canvas/LevelComplete/Card/Reward "100"
tap @GameController/Canvas/LevelComplete/Card/Buttons/Next
frames 3
expect scene GamePlay
expect value GameManager.CurrentLevel 2
expect active @Levels/Vehicles02
)");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(game::SaveData::Instance->Coins, 100);
  EXPECT_EQ(Saved("Coins"), 100);
}

// A first launch with the game's own build list: consent, splash, main menu, the road
// vehicles' first level, the vehicle selection, then the level driven to its end.
class FirstLaunch : public MissionTest {
 protected:
  FirstLaunch() {
    h.engine().buildList().clear();
    eng::Json list = eng::Json::parse(*eng::File::ReadAllText(
        eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scenes"), "buildlist.json")));
    for (const auto& e : list["scenes"]) h.engine().buildList().push_back({e["name"], e["file"], {}});
  }
};

TEST_F(FirstLaunch, TheMenusLeadToTheFirstLevelWhichEndsOnItsCompletePanel) {
  game::StartNewRun();
  ASSERT_TRUE(h.LoadScene("Consent"));
  eng::ScriptResult r = eng::ScriptRunner(h).Run(R"(frames 2
press ConsentScript.Yes
wait 6
expect scene MainMenu
press KVR_MainMenu.PlayBtn
frames 2
expect scene LevelSelection
press KVR_LevelSelection.ModeSelect 1
frames 2
tap @KVR_LevelSelection.LevelsPanel/1
wait 2.5
expect scene PlayerSelection
press KVR_PlayerSelection.PlayLevels
wait 6
expect scene GamePlay
expect active @Levels/Vehicles01
autopilot @Levels/Vehicles01/Route 14
wait 22
expect active @GameController/Canvas/LevelComplete
)");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(Saved("VehicleLevel"), 2);
  EXPECT_EQ(Count(analytics->calls, "LogEvent mode1_level_0started mode10started mode1_started"), 1);
  EXPECT_EQ(Count(analytics->calls, "LogEvent mode1_level_0complete mode1_0complete mode1_complete"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PlayThrough,
    ::testing::Values(LevelCase{"TutorialRoad", 1, 1, "GamePlay", "Vehicles01", "VehicleLevel"},
                      LevelCase{"FuelAndHurdles", 1, 2, "GamePlay", "Vehicles02", "VehicleLevel"},
                      LevelCase{"CoinsCheckpointsGarage", 1, 3, "GamePlay", "Vehicles03", "VehicleLevel"},
                      LevelCase{"TwoVehicles", 1, 4, "GamePlay", "Vehicles04", "VehicleLevel"},
                      LevelCase{"ArmyTutorialRoad", 6, 1, "GamePlay", "Vehicles01", "ArmyLevel"},
                      LevelCase{"AnimalPonds", 2, 1, "GamePlay", "Animal01", "AnimalLevel"},
                      LevelCase{"PlaneAndShip", 3, 1, "GamePlay", "Plane01", "PlaneLevel"},
                      LevelCase{"ParkingBay", 4, 1, "ParkingMode", "Parking01", "ParkingLevel"},
                      LevelCase{"FormulaSprint", 5, 1, "GamePlay", "Formula01", "FormulaLevel"}),
    [](const ::testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace missiontest
