// The real "ParkingJamMode" scene on a headless portrait harness: every layer the mode uses
// is registered, the build list holds the mode and the two menus its buttons lead to, and
// each test starts a fresh run with its own data folder.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/core/SaveData.h"
#include "game/parkingjam/LevelLayout.h"

namespace pjtest {

/// Registers the engine, media, UI, tween, physics, game core, services and the mode (once).
void RegisterEverything();

/// The harness options of the mode: portrait 720 x 1280, build list {ParkingJamMode, MainMenu,
/// LevelSelection}.
eng::HarnessOptions ModeOptions(unsigned seed = 1);

/// A fresh record (as the start-up step would make one) with the given stored level.
game::SaveData& FreshRecord(int parkingJamLevel = 1);

/// Loads the scene; false with the error on failure.
bool LoadMode(eng::Harness& h, std::string* error = nullptr);
/// Loads the scene and steps past the fade (0.6 s).
bool StartMode(eng::Harness& h, std::string* error = nullptr);

/// How a steady player fared on a level.
struct PlayOutcome {
  bool completed = false;  // the complete panel came up with every car out
  bool failed = false;     // the level failed (the pedestrian was hit)
  bool pedestrianOutOfView = false;
  std::string note;        // what went wrong, for the test's message
};

/// Plays the loaded level as a steady player would: the cars in the solver's order, one at a
/// time, each swiped once the car before it has left the car park and, on a pedestrian level,
/// once she is off the road and walking away from it (her place and way on screen). Runs at
/// `timeScale` (the same engine path, bigger scaled steps per frame).
PlayOutcome PlaySteadily(eng::Harness& h, const game::LevelLayout& level, float timeScale = 1);

/// The shipped play-through script of a level (assets/scripts/parkingjam/levelNN.script).
std::string LevelScriptPath(int level);

}  // namespace pjtest
