// No level that cannot end, and a level a player can stop: a vehicle that leaves any level's
// ground is lost for leaving the area, with that reason on the failed panel; Escape (or the
// controller's start button) pauses and resumes a level being driven, and losing the window's
// focus pauses it.
#include <gtest/gtest.h>

#include <string>

#include "MissionFixture.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/core/InputActions.h"
#include "engine/media/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/LevelManager.h"
#include "game/missions/LossReason.h"
#include "game/missions/PlayArea.h"
#include "kits/flight/FlightHud.h"
#include "kits/minimap/MiniMapItem.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace missiontest {
namespace {

using game::GameManager;

class LevelEnds : public GameScenes {
 protected:
  eng::GameObject* Vehicle() {
    game::LevelManager* lm = game::LevelManager::instance.Get();
    if (!lm) return nullptr;
    const int i = lm->currentActivePlayer;
    if (i >= 0 && i < static_cast<int>(lm->SpawnedPlayers.size())) return lm->SpawnedPlayers[i].Get();
    return lm->players.empty() ? nullptr : lm->players[0].playerObject.Get();
  }
  std::string ReasonText() {
    eng::GameObject* t = h.Find("GameController/Canvas/LevelFailed/Card/Reason/Text");
    auto* text = t ? t->GetComponent<eng::Text>() : nullptr;
    return text ? text->text : "";
  }
  /// The vehicle put 15 m beyond the level's far side: it ends as lost for leaving the area.
  void LeaveTheArea(const std::string& name) {
    SCOPED_TRACE(name);
    h.Step(2);
    auto* area = h.Find("GameController")->GetComponent<game::PlayArea>();
    ASSERT_TRUE(area && area->measured());
    eng::GameObject* v = Vehicle();
    ASSERT_TRUE(v);
    kits::DrivableVehicle* d = kits::DrivableVehicle::On(*v);
    eng::Transform& moved = d ? d->DriveTransform() : v->transform();
    const eng::Vec3 p = moved.position();
    moved.SetPosition({area->area().max().x + area->margin + 15, p.y, p.z});
    ASSERT_TRUE(h.RunUntil([] { return GameManager::Instance().GameStatus == "Loose"; }, 60 * 5));
    EXPECT_EQ(game::KVR_GameController::instance->lossReason(), static_cast<int>(game::LossReason::OutOfBounds));
    h.RunSeconds(2);
    EXPECT_TRUE(Active("GameController/Canvas/LevelFailed"));
    EXPECT_EQ(ReasonText(), "YOU LEFT THE AREA: STAY ON THE LEVEL'S GROUND");
    EXPECT_EQ(h.LogCount("Game loose being called multiple times !"), 0);
  }
};

TEST_F(LevelEnds, EveryLevelIsLostForLeavingItsGround) {
  for (int mode : {1, 2, 3, 5, 6}) {
    const int levels = LevelCount(mode);
    EXPECT_GT(levels, 0) << mode;
    for (int n = 1; n <= levels; ++n) {
      ASSERT_TRUE(StartLevel(mode, n));
      LeaveTheArea("mode " + std::to_string(mode) + " level " + std::to_string(n));
    }
  }
  for (int n = 1; n <= 6; ++n) {
    RecordOpen(4, n);
    ASSERT_TRUE(h.LoadScene("ParkingMode"));
    LeaveTheArea("parking level " + std::to_string(n));
  }
}

// Every loss shows its reason's icon beside its text on the failed panel (a report naming no
// reason too), each a picture the game has.
TEST_F(LevelEnds, EveryReasonOfALossShowsItsIcon) {
  for (int reason = 0; reason <= static_cast<int>(game::LossReason::TimeUp); ++reason) {
    SCOPED_TRACE(reason);
    ASSERT_TRUE(StartLevel(1, 1));
    h.Step(2);
    GameManager::Instance().GameLoose(reason);
    h.RunSeconds(2);
    ASSERT_TRUE(Active("GameController/Canvas/LevelFailed/Card/Reason/Icon"));
    const std::string sprite =
        h.Find("GameController/Canvas/LevelFailed/Card/Reason/Icon")->GetComponent<eng::Image>()->sprite;
    EXPECT_EQ(sprite, game::KVR_GameController::instance->States[reason].Icon);
    EXPECT_TRUE(eng::File::Exists(eng::File::Join(eng::Application::assetsPath(), "pictures/" + sprite + ".png")))
        << sprite;
    EXPECT_FALSE(ReasonText().empty());
  }
}

// Driven off the edge of road level 1's grass by the keys: it falls and the level ends.
TEST_F(LevelEnds, ACarDrivenOffTheGroundEndsTheLevel) {
  ASSERT_TRUE(StartLevel(1, 1));
  h.Step(2);
  auto* area = h.Find("GameController")->GetComponent<game::PlayArea>();
  eng::GameObject* car = Vehicle();
  ASSERT_TRUE(car);
  car->transform().SetPositionAndRotation({area->area().max().x - 30, car->transform().position().y, 100},
                                          eng::Quat::Euler(0, 90, 0));
  h.Step(1);
  h.HoldKey("Up", true);
  ASSERT_TRUE(h.RunUntil([] { return GameManager::Instance().GameStatus == "Loose"; }, 60 * 15));
  h.HoldKey("Up", false);
  EXPECT_EQ(game::KVR_GameController::instance->lossReason(), static_cast<int>(game::LossReason::OutOfBounds));
}

// An aeroplane flying away beyond the level is warned, and lost only after its grace.
TEST_F(LevelEnds, BeyondTheEdgeTheWarningShowsBeforeTheLoss) {
  ASSERT_TRUE(StartLevel(3, 1));
  h.Step(2);
  auto* area = h.Find("GameController")->GetComponent<game::PlayArea>();
  eng::GameObject* plane = Vehicle();
  ASSERT_TRUE(plane);
  eng::Transform& flying = kits::DrivableVehicle::On(*plane)->DriveTransform();
  auto hold = [&](float seconds) {
    for (int f = 0; f < seconds * 60; ++f) {
      flying.SetPosition({area->area().max().x + area->margin + 30, 60, 200});
      h.Step(1);
    }
  };
  hold(1.5f);
  EXPECT_TRUE(Active("GameController/Canvas/HUD/TurnBack"));
  EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
  hold(2);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_FALSE(Active("GameController/Canvas/HUD/TurnBack"));
}

TEST_F(LevelEnds, EscapePausesAndResumesAndLosingTheFocusPauses) {
  ASSERT_TRUE(StartLevel(1, 1));
  h.Step(2);
  h.PressKey("Escape");
  h.Step(1);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_TRUE(Active("GameController/Canvas/PauseMenu"));
  h.PressKey("Escape");
  h.Step(1);
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(Active("GameController/Canvas/PauseMenu"));

  const int adverts = Count(ads->calls, "ShowInterstitial 4");
  h.SetFocus(false);
  h.Step(2);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_TRUE(Active("GameController/Canvas/PauseMenu"));
  EXPECT_EQ(Count(ads->calls, "ShowInterstitial 4"), adverts);  // away from the window: no advert
  h.SetFocus(true);
  h.Step(2);
  EXPECT_EQ(eng::Time::timeScale(), 0);  // back in the window it stays paused until resumed

  h.PressKey("Escape");
  h.Step(1);
  EXPECT_EQ(eng::Time::timeScale(), 1);

  // Over the failed panel Escape pauses nothing.
  GameManager::Instance().GameLoose(static_cast<int>(game::LossReason::Unknown));
  h.RunSeconds(2);
  h.PressKey("Escape");
  h.Step(1);
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(Active("GameController/Canvas/PauseMenu"));
}

// Warned before the tank runs dry: below a quarter the gauge reads LOW FUEL, beeps, and a
// marker points at the nearest can left with its distance; a can taken ends the warning. A
// level without fuel never warns.
TEST_F(LevelEnds, LowFuelIsWarnedOfWithTheWayToTheNextCan) {
  eng::AudioSystem::ClearRecord();
  ASSERT_TRUE(StartLevel(1, 2));  // starts on 7 % of a tank
  h.Step(3);
  auto text = [&](const std::string& path) { return h.Find(path)->GetComponent<eng::Text>()->text; };
  EXPECT_EQ(text("GameController/Canvas/HUD/FuelGauge/Label"), "LOW FUEL");
  ASSERT_TRUE(Active("GameController/Canvas/HUD/FuelMarker"));
  const std::string marker = text("GameController/Canvas/HUD/FuelMarker/Text");
  EXPECT_NE(marker.find("FUEL "), std::string::npos) << marker;
  EXPECT_NE(marker.find(" m"), std::string::npos) << marker;
  int beeps = 0;
  for (const auto& r : eng::AudioSystem::played()) beeps += r.clip == "low_fuel";
  EXPECT_GE(beeps, 1);
  game::GameManager::Instance().RefillFuel();
  h.RunSeconds(2);
  EXPECT_EQ(text("GameController/Canvas/HUD/FuelGauge/Label"), "FUEL");
  EXPECT_FALSE(Active("GameController/Canvas/HUD/FuelMarker"));

  ASSERT_TRUE(StartLevel(1, 1));
  h.Step(3);
  EXPECT_FALSE(Active("GameController/Canvas/HUD/FuelMarker"));
}

// Each level opens with its goal and the keys of its vehicle, which go after a few seconds
// and stay on the pause panel.
TEST_F(LevelEnds, TheOpeningSaysTheGoalAndTheVehiclesKeys) {
  struct Case {
    int mode, level;
    const char *goal, *keys;
  };
  for (const Case& c : {Case{1, 1, "DRIVE TO THE FINISH", "SPACE: HANDBRAKE"},
                        Case{2, 1, "RIDE ALONG THE TRAIL", "LEFT SHIFT: RUN"},
                        Case{3, 1, "FLY THROUGH THE MARKED TARGETS", "LEFT SHIFT, LEFT CTRL: MORE/LESS POWER"}}) {
    ASSERT_TRUE(StartLevel(c.mode, c.level));
    h.Step(2);
    ASSERT_TRUE(Active("GameController/Canvas/HUD/Legend")) << c.mode;
    const std::string legend = h.Find("GameController/Canvas/HUD/Legend/Text")->GetComponent<eng::Text>()->text;
    EXPECT_NE(legend.find(c.goal), std::string::npos) << legend;
    EXPECT_NE(legend.find(c.keys), std::string::npos) << legend;
    h.RunSeconds(8);
    EXPECT_FALSE(Active("GameController/Canvas/HUD/Legend")) << c.mode;
    EXPECT_EQ(h.Find("GameController/Canvas/PauseMenu/Card/Keys")->GetComponent<eng::Text>()->text, legend);
  }
}

// The legend names the player's own keys, and the controller's buttons once one is used.
TEST_F(LevelEnds, TheLegendFollowsTheBindingsAndTheDeviceInUse) {
  ASSERT_TRUE(eng::InputActions::RebindKey(eng::actions::kHandbrake, 1, "H"));
  ASSERT_TRUE(StartLevel(1, 1));
  h.Step(2);
  auto legend = [&] { return h.Find("GameController/Canvas/HUD/Legend/Text")->GetComponent<eng::Text>()->text; };
  EXPECT_NE(legend().find("LEFT/A, RIGHT/D: STEER   UP/W: GO"), std::string::npos) << legend();
  EXPECT_NE(legend().find("H: HANDBRAKE"), std::string::npos) << legend();
  h.engine().inputFeed().controllerButtons[static_cast<int>(eng::GamepadButton::A)] = true;
  h.Step(2);
  h.engine().inputFeed().controllerButtons[static_cast<int>(eng::GamepadButton::A)] = false;
  EXPECT_NE(legend().find("D-PAD LEFT, D-PAD RIGHT: STEER"), std::string::npos) << legend();
  EXPECT_NE(legend().find("X: HANDBRAKE   START: PAUSE"), std::string::npos) << legend();
}

// The pause panel opens the controls screen; Escape there closes the screen, not the pause.
TEST_F(LevelEnds, ThePausePanelOpensTheControlsAndEscapeClosesThemFirst) {
  ASSERT_TRUE(StartLevel(1, 1));
  h.Step(2);
  eng::ScriptResult r = eng::ScriptRunner(h).Run(
      "key Escape\nframes 1\nexpect active @GameController/Canvas/PauseMenu\n"
      "tap @GameController/Canvas/PauseMenu/Card/Buttons/Controls\nframes 1\n"
      "expect active @GameController/Canvas/ControlsScreen/Panel\n"
      "expect text @GameController/Canvas/ControlsScreen/Panel/Card/Left/handbrake+/Keys/Label \"Space\"\n"
      "key Escape\nframes 1\nexpect inactive @GameController/Canvas/ControlsScreen/Panel\n"
      "expect active @GameController/Canvas/PauseMenu\n"
      "key Escape\nframes 1\nexpect inactive @GameController/Canvas/PauseMenu\n");
  EXPECT_TRUE(r.ok) << r.message;
}

// The aeroplane's next target stands out in the world: a beacon over it, on the mini-map too.
TEST_F(LevelEnds, ABeaconStandsOverTheAeroplanesNextTarget) {
  ASSERT_TRUE(StartLevel(3, 2));
  h.Step(2);
  auto* hud = eng::GameObject::FindObjectOfType<kits::FlightHud>();
  ASSERT_TRUE(hud);
  eng::GameObject* target = hud->NextTarget();
  ASSERT_TRUE(target);
  eng::GameObject* beacon = eng::GameObject::Find("TargetBeacon");
  ASSERT_TRUE(beacon);
  EXPECT_TRUE(beacon->activeInHierarchy());
  EXPECT_NEAR(beacon->transform().position().x, target->transform().position().x, 0.01f);
  EXPECT_NEAR(beacon->transform().position().z, target->transform().position().z, 0.01f);
  EXPECT_GT(beacon->transform().position().y, target->transform().position().y);
  EXPECT_TRUE(beacon->GetComponent<kits::MiniMapItem>());
}

}  // namespace
}  // namespace missiontest
