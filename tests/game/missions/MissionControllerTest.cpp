// The mission controller on a real scene: progress and saving on a win, the result panels
// and their timing, the mode table, fuel, the timer, one end per level, the services, the
// navigation buttons and bad scene content.
#include <gtest/gtest.h>

#include <filesystem>

#include "MissionFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/missions/KVR_GameController.h"

namespace missiontest {
namespace {

using game::GameManager;
using game::KVR_GameController;

// The tests follow one order: Record sets the mode and level and returns the save record, Play
// loads the scene and runs one frame, and then the test drives, pauses or loses by hand. The
// services' call lists keep growing within a test, so a second half started by another Record
// counts on top of the first.
class Controller : public MissionTest {
 protected:
  // Looked up afresh on each call, because a scene load replaces the controller; a reference kept
  // across Play or RetryLevel would point at the old scene's object.
  KVR_GameController& kvr() { return *h.Find("GameController")->GetComponent<KVR_GameController>(); }
  eng::Image& Fuel() { return *h.Find("Canvas/FuelGauge/Bar")->GetComponent<eng::Image>(); }
  int Played(const std::string& clip) {
    int n = 0;
    for (const auto& r : eng::AudioSystem::played()) n += r.clip == clip;
    return n;
  }
};

TEST_F(Controller, AWinRaisesTheCounterOnlyForTheNewestLevelAndSavesIt) {
  // Level 3 with the counter at 3 is the newest open level, so the win moves the counter to 4;
  // below, level 2 with the counter at 4 leaves it there.
  Record(1, 3).VehicleLevel = 3;
  Play();
  EXPECT_TRUE(Active("Levels/V3"));
  EXPECT_FALSE(Active("Levels/V2"));
  DriveToFinish();
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 4);
  EXPECT_EQ(Saved("VehicleLevel"), 4);  // saved before the panel shows
  EXPECT_FALSE(Active("Canvas/LevelComplete"));
  h.RunSeconds(1.0);
  EXPECT_TRUE(Active("Canvas/LevelComplete"));
  EXPECT_FALSE(Active("Canvas/FinalComplete"));
  EXPECT_EQ(Count(analytics->calls, "LogEvent mode1_level_2complete mode1_2complete mode1_complete"), 1);

  // Replaying an older level moves nothing.
  Record(1, 2).VehicleLevel = 4;
  Play();
  DriveToFinish();
  h.RunSeconds(1.1);
  EXPECT_TRUE(Active("Canvas/LevelComplete"));
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 4);
}

TEST_F(Controller, TheLastLevelShowsTheFinalPanelAndNextLevelStaysPut) {
  Record(1, 6).VehicleLevel = 6;
  Play();
  DriveToFinish();
  h.RunSeconds(1.1);
  EXPECT_TRUE(Active("Canvas/FinalComplete"));
  EXPECT_FALSE(Active("Canvas/LevelComplete"));
  EXPECT_EQ(Count(analytics->calls, "LogEvent mode1_level_5completed mode1_5completed mode1_completed"), 1);
  kvr().NextLevel();
  h.Step(2);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 6);
  EXPECT_FALSE(Active("Canvas/LoadingScreen"));
  EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "GamePlay");
}

TEST_F(Controller, ModeSixPlaysTheVehicleLevelsButRaisesTheArmyCounter) {
  game::SaveData& s = Record(6, 1);
  Play();
  EXPECT_TRUE(Active("Levels/V1"));
  DriveToFinish();
  EXPECT_EQ(s.ArmyLevel, 2);
  EXPECT_EQ(s.VehicleLevel, 1);
  EXPECT_EQ(Count(analytics->calls, "LogEvent mode6_level_0started mode60started mode6_started"), 1);
}

TEST_F(Controller, FuelIsHonouredInEveryDrivingModeButParking) {
  const std::string fuel = R"(, "isPetrol": true)";
  for (int mode : {1, 4}) {
    SCOPED_TRACE(mode);
    Record(mode, 1);
    // Modes 1 and 4 both get a fuel level (the parking list's entry has isPetrol already).
    std::string text = MissionSceneText();
    // The searched text is exactly 26 characters long, quotes included, and must match the
    // fixture's spacing: if find fails, replace throws std::out_of_range.
    if (mode == 1) text.replace(text.find(R"("LevelObject": "Levels/V1")"), 26, R"("LevelObject": "Levels/V1", "isPetrol": true)");
    Play(text);
    EXPECT_EQ(kvr().isPetrolEnabled, mode != 4);
    EXPECT_EQ(Active("Canvas/FuelGauge"), mode != 4);
    EXPECT_EQ(Active("Petrols"), mode != 4);
    const float before = Fuel().fillAmount();
    h.Step(100);
    // The drain is 0.0001 a frame, so 100 frames take 0.01 off; in mode 4 the bar must stay where
    // it was.
    EXPECT_NEAR(Fuel().fillAmount(), mode == 4 ? before : before - 0.01f, 1e-4);
  }
}

TEST_F(Controller, ALossPlaysItsSoundAtOnceAndShowsThePanelAfterTheDelayAWinTheOtherWayRound) {
  Record(1, 1);
  Play();
  GameManager::Instance().GameLoose(0);
  h.Step(1);
  EXPECT_EQ(Played("fail"), 1);
  EXPECT_FALSE(Active("SFXController/Music"));
  h.RunSeconds(1.4);
  EXPECT_FALSE(Active("Canvas/LevelFailed"));
  h.RunSeconds(0.15);
  EXPECT_TRUE(Active("Canvas/LevelFailed"));
  EXPECT_EQ(Count(analytics->calls, "LogEvent mode1_level_0fail mode1_0fail mode1_fail"), 1);
  EXPECT_EQ(Count(ads->calls, "ShowInterstitial 4"), 0);
  h.RunSeconds(2.05);  // two seconds of real time after the panel
  EXPECT_EQ(Count(ads->calls, "ShowInterstitial 4"), 0);
  h.RunSeconds(3);  // and three more with its buttons usable
  EXPECT_EQ(Count(ads->calls, "ShowInterstitial 4"), 1);
  EXPECT_TRUE(h.LogContains("Show Ad Called ----------> Sequence ID : OnSuccess | Scene : Game Play - Level : 1"));
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 1);

  Record(1, 1);
  Play();
  eng::AudioSystem::ClearRecord();
  DriveToFinish();
  h.RunSeconds(0.9);
  EXPECT_EQ(Played("win"), 0);
  EXPECT_TRUE(Active("SFXController/Music"));
  h.RunSeconds(0.2);
  EXPECT_EQ(Played("win"), 1);
  EXPECT_FALSE(Active("SFXController/Music"));
}

TEST_F(Controller, OneEndPerLevelAndASecondLossOnlyWarns) {
  Record(1, 1);
  Play();
  DriveToFinish();
  GameManager::Instance().TaskComplete();
  GameManager::Instance().GameLoose(0);  // after the win: ignored
  GameManager::Instance().GameLoose(0);
  h.RunSeconds(7);
  EXPECT_TRUE(Active("Canvas/LevelComplete"));
  EXPECT_FALSE(Active("Canvas/LevelFailed"));
  EXPECT_EQ(Count(ads->calls, "ShowInterstitial 4"), 1);
  EXPECT_EQ(Count(analytics->calls, "LogEvent mode1_level_0complete mode1_0complete mode1_complete"), 1);
  EXPECT_EQ(GameManager::Instance().GameStatus, "");  // the losses after the win changed nothing
  EXPECT_EQ(h.LogCount("Game loose being called multiple times !"), 0);

  // Two losses: the second only warns.
  Record(1, 1);
  Play();
  GameManager::Instance().GameLoose(0);
  GameManager::Instance().GameLoose(0);
  h.RunSeconds(7);
  EXPECT_EQ(h.LogCount("Game loose being called multiple times !"), 1);
  EXPECT_EQ(Count(ads->calls, "ShowInterstitial 4"), 2);
}

TEST_F(Controller, AnEmptyTankLosesOnceAndTheGaugeStopsWithTheLevel) {
  Record(1, 1);
  std::string text = MissionSceneText();
  text.replace(text.find(R"("LevelObject": "Levels/V1")"), 26, R"("LevelObject": "Levels/V1", "isPetrol": true)");
  Play(text);
  // At 0.0001 a frame the tank goes to 0.00015, then 0.00005, then empty, so the loss falls on the
  // third frame.
  Fuel().SetFillAmount(0.00025f);
  h.Step(3);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  h.RunSeconds(5);
  EXPECT_EQ(h.LogCount("Game loose being called multiple times !"), 0);
  EXPECT_TRUE(Active("Canvas/LevelFailed"));

  // A win with a little fuel left: the gauge stands still on the result panel.
  Record(1, 1);
  Play(text);
  // This is fifty frames of drain: more than the three that DriveToFinish runs, but fewer than
  // five seconds hold, so a gauge left running would empty on the panel.
  Fuel().SetFillAmount(0.005f);
  DriveToFinish();
  const float left = Fuel().fillAmount();
  h.RunSeconds(5);
  EXPECT_FLOAT_EQ(Fuel().fillAmount(), left);
  EXPECT_NE(GameManager::Instance().GameStatus, "Loose");
  EXPECT_TRUE(Active("Canvas/LevelComplete"));
}

TEST_F(Controller, AFuelCanRefillsFromEmptyInAHundredFramesAndThenStartsTheDrain) {
  Record(1, 1);
  Play();  // level 1 does not use fuel: the gauge stands at full and does not drain
  EXPECT_FALSE(kvr().isPetrolEnabled);
  Fuel().SetFillAmount(0);
  GameManager::Instance().RefillFuel();
  h.Step(99);
  EXPECT_LT(Fuel().fillAmount(), 1);
  EXPECT_FALSE(kvr().isPetrolEnabled);
  h.Step(1);
  EXPECT_FLOAT_EQ(Fuel().fillAmount(), 1);
  EXPECT_FALSE(GameManager::Instance().PetrolFilling);
  EXPECT_TRUE(kvr().isPetrolEnabled);
  h.Step(10);
  EXPECT_NEAR(Fuel().fillAmount(), 0.999f, 1e-5);
}

// Paused is paused: at time scale 0 the gauge neither drains nor fills, so no length of pause
// loses a level; a refill under way when the level is left stays with that level.
TEST_F(Controller, NothingDrainsWhilePausedAndARefillEndsWithItsLevel) {
  Record(1, 1);
  std::string text = MissionSceneText();
  text.replace(text.find(R"("LevelObject": "Levels/V1")"), 26,
               R"("LevelObject": "Levels/V1", "isPetrol": true, "startFuel": 0.07)");
  Play(text);
  const float before = Fuel().fillAmount();
  kvr().PauseGame();
  h.RunSeconds(200);  // longer than a full tank lasts
  EXPECT_FLOAT_EQ(Fuel().fillAmount(), before);
  EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
  GameManager::Instance().RefillFuel();
  h.Step(30);
  EXPECT_FLOAT_EQ(Fuel().fillAmount(), before);  // a can taken just before the pause waits too
  kvr().ResumeGame();
  h.Step(10);
  EXPECT_NEAR(Fuel().fillAmount(), before + 0.1f, 1e-4);

  // Retried mid-refill: the new level starts on its own fuel and drains at once.
  kvr().RetryLevel();
  h.Step(2);
  EXPECT_FALSE(GameManager::Instance().PetrolFilling);
  EXPECT_TRUE(kvr().isPetrolEnabled);
  EXPECT_LT(Fuel().fillAmount(), 0.07f);
  // A level without fuel is not woken by a refill left over either.
  GameManager::Instance().RefillFuel();
  Record(1, 1);
  Play();
  h.Step(200);
  EXPECT_FALSE(kvr().isPetrolEnabled);
  EXPECT_FALSE(Active("Canvas/FuelGauge"));
}

// A level may hand out less than a full tank: the gauge starts there, drains at its one step a
// frame until it is empty, and a can on the way fills it to the top.
TEST_F(Controller, ALevelsStartingFuelRunsDryOnTimeUnlessACanTopsItUp) {
  auto lowTank = [] {
    std::string text = MissionSceneText();
    text.replace(text.find(R"("LevelObject": "Levels/V1")"), 26,
                 R"("LevelObject": "Levels/V1", "isPetrol": true, "startFuel": 0.02)");
    return text;
  };
  Record(1, 1);
  Play(lowTank());
  EXPECT_NEAR(Fuel().fillAmount(), 0.02f - 0.0001f, 1e-5);  // the first frame has drained
  // Play has already run one frame, so counting begins at 1. The tank should last 0.02 / 0.0001 =
  // 200 frames; the limit of 400 ends the loop if it never empties.
  int frames = 1;
  while (GameManager::Instance().GameStatus.empty() && frames < 400) {
    h.Step(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 200, 1);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");

  Record(1, 1);
  Play(lowTank());
  // With the frame inside Play this makes 150, which leaves 0.02 - 0.015 = 0.005 in the tank.
  h.Step(149);
  h.Find("Player")->transform().SetPosition({0, 0, 30});  // into the can
  // Filling from about 0.005 takes some hundred frames and the remaining ones drain about 0.01,
  // which leaves the bar near 0.99.
  h.Step(200);
  EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
  EXPECT_GT(Fuel().fillAmount(), 0.98f);
  EXPECT_TRUE(kvr().isPetrolEnabled);

  // The parking list takes no fuel: its start value leaves the gauge alone.
  Record(4, 1);
  std::string text = MissionSceneText();
  // In the untouched scene only the parking entry holds this text, so the first match is the right
  // one.
  text.replace(text.find(R"("isPetrol": true)"), 16, R"("isPetrol": true, "startFuel": 0.3)");
  Play(text);
  EXPECT_FLOAT_EQ(Fuel().fillAmount(), 1);
}

// The bad value sits on the second level, so it has to be checked when the list is read, whichever
// level is played.
TEST_F(Controller, AStartingFuelOutsideEmptyToFullIsALoadError) {
  for (const char* value : {"1.5", "-0.1"}) {
    SCOPED_TRACE(value);
    std::string text = MissionSceneText();
    text.replace(text.find(R"("LevelObject": "Levels/V2")"), 26,
                 std::string(R"("LevelObject": "Levels/V2", "isPetrol": true, "startFuel": )") + value);
    std::string error;
    // The load is meant to fail, and both Play and the fixture's own GamePlay loader would report
    // that as a test failure, so the text gets a scene of its own. The name passed to the loader
    // is the one expected in the message.
    h.AddScene("BadFuel", [&](eng::Scene& s) {
      return eng::SceneLoader::LoadSceneJson(eng::Json::parse(text), "GamePlay.json", s, &error);
    });
    EXPECT_FALSE(h.LoadScene("BadFuel"));
    EXPECT_NE(error.find("GamePlay.json"), std::string::npos) << error;
    EXPECT_NE(error.find("startFuel"), std::string::npos) << error;
  }
}

TEST_F(Controller, ATimedLevelShowsItsTimeAndOthersStartNoTimer) {
  Record(1, 1);
  std::string text = MissionSceneText();
  text.replace(text.find(R"("LevelObject": "Levels/V1")"), 26,
               R"("LevelObject": "Levels/V1", "isTimeBased": true, "Minutes": 1, "Seconds": 30)");
  Play(text);
  EXPECT_TRUE(kvr().isTimerEnabled);
  EXPECT_EQ(h.Find("Canvas/Timer")->GetComponent<eng::Text>()->text, "01:30");
  EXPECT_TRUE(Active("Canvas/Timer"));
  // The clock runs while objectives are open: down to 00:00, warning from 15 s, then a loss.
  GameManager::Instance().Objectives = 1;
  // From 1:30, 76.5 s leave 13.5 s, shown as 00:14 and already under the 15 s warning limit; the
  // next 15 s run past zero.
  h.RunSeconds(76.5);
  EXPECT_EQ(h.Find("Canvas/Timer")->GetComponent<eng::Text>()->text, "00:14");
  EXPECT_TRUE(Active("SFXController/CountDown"));
  EXPECT_NE(GameManager::Instance().GameStatus, "Loose");
  h.RunSeconds(15);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_FALSE(Active("SFXController/CountDown"));

  Record(1, 2);
  Play(text);
  EXPECT_FALSE(kvr().isTimerEnabled);
  EXPECT_FALSE(Active("Canvas/Timer"));
}

TEST_F(Controller, TheBannerComesBeforeTheStartEventAndModeTwoLevelFourHasItsNames) {
  Record(2, 4);
  // The analytics record is read while the banner request is made: no event yet.
  size_t eventsAtBanner = 99;
  int id = eng::Debug::AddSink([&](eng::LogLevel, const std::string& line) {
    if (line.find("Show Banner Called") != std::string::npos) eventsAtBanner = analytics->calls.size();
  });
  const size_t before = analytics->calls.size();
  Play();
  eng::Debug::RemoveSink(id);
  EXPECT_EQ(eventsAtBanner, before);
  EXPECT_TRUE(h.LogContains("Show Banner Called ----------> Sequence ID : 0 | Scene : Gameplay"));
  EXPECT_EQ(Count(analytics->calls, "LogEvent mode2_level_3started mode23started mode2_started"), 1);
  EXPECT_TRUE(Active("Levels/A4"));
  GameManager::Instance().GameLoose(0);
  h.RunSeconds(7);
  EXPECT_EQ(Count(analytics->calls, "LogEvent mode2_level_3fail mode2_3fail mode2_fail"), 1);
  EXPECT_TRUE(h.LogContains("Scene : Game Play - Level : 4"));
}

TEST_F(Controller, PauseHoldsTheResultButNotTheRealTimeWait) {
  Record(1, 1);
  Play();
  kvr().PauseGame();
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_TRUE(eng::AudioListener::pause());
  EXPECT_EQ(Count(ads->calls, "ShowInterstitial 4"), 1);
  kvr().ResumeGame();
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(eng::AudioListener::pause());

  DriveToFinish();
  kvr().PauseGame();
  h.RunSeconds(3);
  EXPECT_FALSE(Active("Canvas/LevelComplete"));  // the win delay is scaled time
  kvr().ResumeGame();
  h.RunSeconds(1.05);
  EXPECT_TRUE(Active("Canvas/LevelComplete"));
  kvr().PauseGame();
  h.RunSeconds(5.05);  // the wait for the interstitial runs on
  EXPECT_EQ(Count(ads->calls, "ShowInterstitial 4"), 4);  // three pauses and the end
}

TEST_F(Controller, TheButtonsLoadTheirScenes) {
  Record(1, 2);
  Play();
  kvr().NextLevel();
  EXPECT_TRUE(Active("Canvas/LoadingScreen"));
  h.Step(2);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  EXPECT_TRUE(Active("Levels/V3"));  // the next scene is GamePlay again

  kvr().RetryLevel();
  h.Step(2);
  // Index 4 is GamePlay, the fifth scene the fixture adds; a retry loads it again with the level
  // unchanged.
  EXPECT_EQ(eng::SceneManager::GetActiveScene().buildIndex(), 4);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);

  kvr().MainMenu();
  h.Step(1);
  EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "MainMenu");
  EXPECT_EQ(Count(analytics->calls, "LogEvent gameplay_end gameplay_end end"), 1);
  Play();
  kvr().LevelSelection();
  h.Step(1);
  EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "LevelSelection");
  EXPECT_EQ(Count(analytics->calls, "LogEvent gameplay_end gameplay_end end"), 2);
}

TEST_F(Controller, BadContentLogsOneLineAndEarnsNothing) {
  struct Case {
    const char* name;
    int mode, level;
    bool noSfx;
    const char* line;
  };
  for (const Case& c : {Case{"short list", 2, 5, false, "mode 2 has 4 levels in this scene; level 5 does not exist"},
                        Case{"no SFXController", 1, 1, true, "no object named \"SFXController\""},
                        Case{"mode 0", 0, 1, false, "mode 0 is not a driving mode"},
                        Case{"mode 9", 9, 1, false, "mode 9 is not a driving mode"}}) {
    SCOPED_TRACE(c.name);
    game::SaveData& s = Record(c.mode, c.level);
    std::filesystem::remove(h.dataDir() + "/SavedGame.json");
    h.ClearLog();
    std::string text = MissionSceneText();
    for (size_t at; c.noSfx && (at = text.find("SFXController")) != std::string::npos;) text.replace(at, 13, "Sounds");
    Play(text);
    EXPECT_EQ(h.LogCount(c.line), 1);
    DriveToFinish();  // level 1 of some list may be on: the finish is there
    GameManager::Instance().TaskComplete();
    h.RunSeconds(6.5);
    EXPECT_EQ(h.LogCount(c.line), 1);
    if (c.noSfx) {
      EXPECT_TRUE(Active("Canvas/LevelComplete"));
      EXPECT_EQ(s.VehicleLevel, 2);
    } else {
      EXPECT_EQ(Saved("AnimalLevel"), -1);  // nothing earned, nothing saved
      EXPECT_EQ(s.AnimalLevel + s.VehicleLevel, 2);
    }
    EXPECT_EQ(Count(ads->calls, "ShowInterstitial 4"), 1);
    ads->calls.clear();
  }
}

}  // namespace
}  // namespace missiontest
