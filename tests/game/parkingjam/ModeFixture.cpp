/*
 * Sets up a harness and a save record for the mode's tests, then plays a level through injected
 * pointer input and reports how it went. FreshRecord has to come before LoadMode or StartMode,
 * because the stored level decides which level the scene creates. PlaySteadily needs that scene
 * loaded and the layout of the same level, since it looks up the cars and the pedestrian by names
 * built from the layout. The helpers share static state: the save record, the level instance, the
 * swipe manager and the time scale.
 */
#include "ModeFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/File.h"
#include "engine/core/Time.h"
#include "game/RegisterGame.h"
#include "game/core/StartUp.h"
#include "game/parkingjam/LevelExpander.h"
#include "game/parkingjam/LevelSolver.h"
#include "game/parkingjam/MovementScript.h"
#include "game/parkingjam/ParkingJamLevel.h"
#include "game/parkingjam/SwipeManager.h"
#include "game/services/Services.h"
#include "kits/RegisterKits.h"

namespace pjtest {

void RegisterEverything() {
  eng::RegisterEngineTypes();
  kits::RegisterKitTypes();
  game::RegisterGameTypes();
}

eng::HarnessOptions ModeOptions(unsigned seed) {
  RegisterEverything();
  eng::HarnessOptions o;
  o.width = 720;
  o.height = 1280;
  o.seed = seed;
  // Only the variable's presence counts, so PJ_ECHO=0 turns the echo on too.
  o.echoLog = std::getenv("PJ_ECHO") != nullptr;
  o.scenes = {eng::SceneEntry{"ParkingJamMode", "ParkingJamMode.json", {}},
              eng::SceneEntry{"MainMenu", "MainMenu.json", {}},
              eng::SceneEntry{"LevelSelection", "LevelSelection.json", {}}};
  return o;
}

game::SaveData& FreshRecord(int parkingJamLevel) {
  // The new run goes first: it leaves no record in place, so a record made before it would be
  // lost. The returned reference is good only while that record object lives, and tests replace
  // Instance to reread the file.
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

namespace {

/// Her distance from the centre line of the road side she crosses.
float FromRoad(const game::LevelLayout& level, eng::Vec3 p) {
  game::ParkGeometry g(level);
  // Needs level.granny to be set. With RoadZ() at 44, a pedestrian of the NegZ side at z = -40 is
  // |-40 + 44| = 4 from the centre line.
  switch (level.granny->side) {
    case game::Heading::PosZ: return std::abs(p.z - g.RoadZ());
    case game::Heading::NegZ: return std::abs(p.z + g.RoadZ());
    case game::Heading::PosX: return std::abs(p.x - g.RoadX());
    case game::Heading::NegX: return std::abs(p.x + g.RoadX());
    case game::Heading::None: break;
  }
  // A constant distance never counts as walking away, so with no heading the road is never
  // reported clear and the wait runs out.
  return 1e9f;
}

}  // namespace

PlayOutcome PlaySteadily(eng::Harness& h, const game::LevelLayout& level, float timeScale) {
  PlayOutcome out;
  eng::Time::SetTimeScale(timeScale);
  auto* pj = game::ParkingJamLevel::instance.Get();
  if (!pj) {
    out.note = "no level";
    return out;
  }
  eng::GameObject* granny = level.granny ? h.Find(level.name + "(Clone)/Granny") : nullptr;
  if (level.granny && !granny) {
    out.note = "the pedestrian is missing";
    return out;
  }
  float lastFromRoad = granny ? FromRoad(level, granny->transform().position()) : 0;
  bool walkingAway = false;
  // One frame of watching: where she is and which way she walks.
  auto watch = [&] {
    // Every frame of the play passes through here, swipes included, so her distance and direction
    // are current whenever roadClear is asked.
    h.Step();
    if (!granny) return;
    // Her whole picture must stay on screen, not only the point she stands on.
    bool inView = eng::Automation::ScreenPointOf(*granny).has_value();
    for (const char* corner : {"TopLeft", "TopRight", "BottomLeft", "BottomRight"})
      if (eng::Transform* t = granny->transform().Find(std::string("Model/Figure/") + corner))
        inView = inView && eng::Automation::ScreenPointOf(t->gameObject()).has_value();
      else
        inView = false;  // a picture without its corners cannot be checked
    // Only the first time out of view is noted, and an inactive pedestrian is not judged.
    if (granny->activeInHierarchy() && !inView && !out.pedestrianOutOfView) {
      out.pedestrianOutOfView = true;
      eng::Vec3 p = granny->transform().position();
      out.note += "she left the view at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                  std::to_string(p.z) + "); ";
    }
    float d = FromRoad(level, granny->transform().position());
    // An unchanged distance keeps the last direction: 10, 12, 12 still reads as walking away, and
    // a following 11 ends it.
    if (d != lastFromRoad) walkingAway = d > lastFromRoad;
    lastFromRoad = d;
  };
  auto roadClear = [&] { return !granny || (lastFromRoad > game::ParkGeometry::kRoadWidth / 2 + 1 && walkingAway); };
  // Counted in frames: 1800 at scale 1 and 900 at scale 2, which is the same 30 seconds of game
  // time at 60 frames a second.
  const int patience = static_cast<int>(60 * 30 / timeScale);

  game::SolverResult solution = game::SolveLevel(level);
  game::MovementScript* previous = nullptr;
  for (const game::SolverMove& m : solution.order) {
    const game::LevelCar& car = level.cars[m.car];
    eng::GameObject* obj = h.Find(level.name + "(Clone)/Cars/" + car.name);
    auto* ms = obj ? obj->GetComponent<game::MovementScript>() : nullptr;
    if (!ms) {
      out.note = car.name + " is missing";
      return out;
    }
    int waited = 0;
    // The car before has left the car park when it is over the edge and past the walls (it
    // slides out to the road after crossing the edge, and a car that runs into it stops).
    game::ParkGeometry g(level);
    auto gone = [&](game::MovementScript* m) {
      // No previous car counts as gone, so the first swipe waits only for the pedestrian; a car
      // not yet over the edge does not.
      if (!m || !m->boundaryFlag) return !m;
      eng::Vec3 p = m->transform().position();
      return std::abs(p.x) > g.halfWidth + game::ParkGeometry::kWallInset + 3 ||
             std::abs(p.z) > g.halfHeight + game::ParkGeometry::kWallInset + 3;
    };
    while (!pj->flag && !(gone(previous) && roadClear())) {
      watch();
      if (++waited > patience) {
        out.note = "waited too long before " + car.name;
        if (previous) {
          eng::Vec3 p = previous->transform().position();
          out.note += " (" + previous->gameObject().name() + " at " + std::to_string(p.x) + ", " + std::to_string(p.z) +
                      (previous->startMoving ? ", driving" : "") + (previous->stayBool ? "" : ", waiting for its lane") +
                      (previous->boundaryFlag ? ", out" : "") + ")";
        }
        return out;
      }
    }
    // A raised flag also ends the wait above. No more cars are sent, and the panels below decide
    // the outcome.
    if (pj->flag) break;
    auto at = eng::Automation::ScreenPointOf(*obj);
    if (!at) {
      out.note = car.name + " is not on screen";
      return out;
    }
    auto [dx, dy] = game::SwipeFor(car, m.forward);
    // Press, move and release each get their own frame, so the game sees the drag as separate
    // steps.
    h.MouseDown(*at);
    watch();
    h.MouseMove(*at + eng::Vec2{static_cast<float>(dx), static_cast<float>(dy)});
    watch();
    h.MouseUp();
    watch();
    if (!ms->MoveForward && !ms->MoveBackward) {
      out.note = "the swipe on " + car.name + " did not send it";
      return out;
    }
    previous = ms;
  }
  auto& sm = *game::SwipeManager::instance;
  int waited = 0;
  // The limit is in frames, so the loop ends even if the time scale drops to 0 and game time
  // stands still.
  while (!(sm.completePanel && sm.completePanel->activeInHierarchy()) &&
         !(sm.failPanel && sm.failPanel->activeInHierarchy()) && waited++ < patience)
    watch();
  out.completed = sm.completePanel && sm.completePanel->activeInHierarchy() && pj->vehiclesParked == pj->totalVehicles;
  out.failed = sm.failPanel && sm.failPanel->activeInHierarchy();
  // A note already written, such as her leaving the view, is kept rather than replaced.
  if (!out.completed && out.note.empty())
    out.note = out.failed ? "the level failed" : std::to_string(pj->vehiclesParked) + " of " +
                                                     std::to_string(pj->totalVehicles) + " cars left";
  eng::Time::SetTimeScale(1);
  return out;
}

std::string LevelScriptPath(int level) {
  char name[32];
  // Two digits are a minimum width: 3 gives level03.script and 120 gives level120.script.
  std::snprintf(name, sizeof name, "level%02d.script", level);
  return eng::File::Join(eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "parkingjam"), name);
}

}  // namespace pjtest
