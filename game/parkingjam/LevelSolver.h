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

}  // namespace game
