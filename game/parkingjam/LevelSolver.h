// Decides whether a car park can be emptied: a car can leave when nothing blocks its way
// to the edge in one of its two directions. Taking a car out only frees ways, so taking
// any free car at each step decides it; the order found is a way to play the level.
#pragma once

#include <string>
#include <vector>

#include "game/parkingjam/LevelLayout.h"

namespace game {

struct SolverMove {
  int car = 0;          // index into LevelLayout::cars
  bool forward = true;  // drive towards the nose (else backward)
};

struct SolverResult {
  bool solved = false;
  std::vector<SolverMove> order;
  std::vector<int> stuck;  // cars that can never leave (when not solved)
  /// "Car_a forward, Car_c backward, ..." or the stuck cars.
  std::string Describe(const LevelLayout& level) const;
};

/// Whether the car's way to the edge is clear of obstacles and of the cars still parked.
bool WayIsClear(const LevelLayout& level, int car, bool forward, const std::vector<bool>& gone);

SolverResult SolveLevel(const LevelLayout& level);

/// How hard a level is, measured on the waves in which the cars can leave: every car that
/// is free leaves at once, then the next wave, and so on.
struct LevelDifficulty {
  bool solved = false;
  int depth = 0;        // removal rounds: waves until the last car is out
  int freeAtStart = 0;  // cars that can leave before any other has moved
  int backOnly = 0;     // cars free backwards but blocked forwards when their way opens
  int traps = 0;        // waves in which the car a player tries first is blocked forwards
  int swipes = 0;       // swipes of the shortest solution (one per car, in a solving order)
  /// The wave (1-based) in which each car can leave; 0 for a car that never can.
  std::vector<int> wave;
};

/// The car a player tries first among the cars still parked: the one with the shortest way
/// out ahead of its arrow, the lowest on screen at equal ways, then the leftmost. -1 if none.
int FirstCarTried(const LevelLayout& level, const std::vector<bool>& gone);

LevelDifficulty MeasureLevel(const LevelLayout& level);

/// The screen drag (pixels, +y up) that sends a car forward or backward along its axis.
std::pair<int, int> SwipeFor(const LevelCar& car, bool forward, int pixels = 40);

/// A play-through script of a solved level: the cars swiped in the solver's order, a pause
/// of `pause` seconds after each, then the complete panel and the reward expected.
std::string SolutionScript(const LevelLayout& level, const SolverResult& solution, float pause = 2.5f);

}  // namespace game
