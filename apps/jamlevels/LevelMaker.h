// Makes one parking-jam level to a plan: lays cars and obstacles out at random, then moves
// cars about until the solver proves the level solvable at the planned difficulty.
#pragma once

#include <optional>
#include <string>

#include "game/parkingjam/LevelLayout.h"
#include "game/parkingjam/LevelSolver.h"

namespace jamlevels {

struct LevelPlan {
  int cols = 6, rows = 8;
  int cars = 10;       // cars in all, vans included (at most 25: one letter each)
  int vans = 0;        // of them 3 cells long
  int obstacles = 0;
  int depth = 2;       // removal rounds wanted
  int traps = 0;       // at least this many waves whose first-tried car is blocked
  int backOnly = 0;    // at least this many cars that must back out
  bool breather = false;
  std::optional<game::LevelGranny> granny;  // her side and speed; where she crosses is chosen
  std::string keep;    // a hand-made level file kept as it is
};

/// Reads one entry of the curve; false with `error` naming what is wrong.
bool ReadPlan(const eng::Json& entry, LevelPlan& plan, std::string& error);

struct Made {
  game::LevelLayout level;
  game::LevelDifficulty difficulty;
  int tries = 0;
  bool met = false;  // the plan is met (else this is the nearest layout found)
};

/// Searches from `seed`; the layout that met the plan, or the nearest one found.
std::optional<Made> MakeLevel(const LevelPlan& plan, unsigned seed);

}  // namespace jamlevels
