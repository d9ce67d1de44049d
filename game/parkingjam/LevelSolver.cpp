#include "game/parkingjam/LevelSolver.h"

namespace game {

bool WayIsClear(const LevelLayout& level, int car, bool forward, const std::vector<bool>& gone) {
  const LevelCar& c = level.cars[car];
  auto cells = c.Cells();
  int dc = 0, dr = 0;
  switch (c.heading) {
    case Heading::PosX: dc = 1; break;
    case Heading::NegX: dc = -1; break;
    case Heading::PosZ: dr = -1; break;
    case Heading::NegZ: dr = 1; break;
    case Heading::None: return false;
  }
  auto [col, row] = forward ? cells.front() : cells.back();
  if (!forward) { dc = -dc; dr = -dr; }
  for (col += dc, row += dr; col >= 0 && row >= 0 && col < level.cols && row < level.rows; col += dc, row += dr) {
    int who = level.At(col, row);
    if (who == -2) return false;
    if (who >= 0 && who != car && !gone[who]) return false;
  }
  return true;
}

SolverResult SolveLevel(const LevelLayout& level) {
  SolverResult result;
  std::vector<bool> gone(level.cars.size(), false);
  size_t left = level.cars.size();
  while (left > 0) {
    bool moved = false;
    for (size_t i = 0; i < level.cars.size() && !moved; ++i) {
      if (gone[i]) continue;
      for (bool forward : {true, false}) {
        if (WayIsClear(level, static_cast<int>(i), forward, gone)) {
          result.order.push_back({static_cast<int>(i), forward});
          gone[i] = true;
          --left;
          moved = true;
          break;
        }
      }
    }
    if (!moved) break;
  }
  result.solved = left == 0;
  for (size_t i = 0; i < gone.size(); ++i)
    if (!gone[i]) result.stuck.push_back(static_cast<int>(i));
  return result;
}

std::string SolverResult::Describe(const LevelLayout& level) const {
  std::string s;
  for (const auto& m : order) {
    if (!s.empty()) s += ", ";
    s += level.cars[m.car].name + (m.forward ? " forward" : " backward");
  }
  if (!solved) {
    s += s.empty() ? "stuck: " : "; stuck: ";
    for (size_t i = 0; i < stuck.size(); ++i) s += (i ? ", " : "") + level.cars[stuck[i]].name;
  }
  return s;
}

}  // namespace game
