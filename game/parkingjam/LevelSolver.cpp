/*
 * Plays the car park out on paper. Occupancy is computed once per run and never changed; cars that
 * have left are marked in a separate gone list, which WayIsClearOn consults when it meets their
 * cells. SolveLevel takes out one car at a time and records the order, while MeasureLevel takes
 * out whole waves to grade the level. SolutionScript then turns a recorded order into swipes
 * through SwipeFor.
 */
#include "game/parkingjam/LevelSolver.h"

#include <cstdio>

namespace game {

namespace {

/// Who stands on each cell (-1 empty, -2 obstacle, else car index), row by row.
std::vector<int> Occupancy(const LevelLayout& level) {
  // Obstacles are written last, so they win a shared cell as they do in LevelLayout::At. Cells
  // outside the grid are dropped.
  std::vector<int> grid(static_cast<size_t>(level.cols * level.rows), -1);
  for (size_t i = 0; i < level.cars.size(); ++i)
    for (auto [c, r] : level.cars[i].Cells())
      if (c >= 0 && r >= 0 && c < level.cols && r < level.rows) grid[r * level.cols + c] = static_cast<int>(i);
  for (const auto& o : level.obstacles)
    if (o.col >= 0 && o.row >= 0 && o.col < level.cols && o.row < level.rows) grid[o.row * level.cols + o.col] = -2;
  return grid;
}

// Walks cell by cell from the leading end of the car to the edge. Backwards, that end is the tail:
// a +X car of length 3 with its nose in column 4 starts from column 2 and tests columns 1 and 0.
// The gone list must have an entry for each car in the level.
bool WayIsClearOn(const LevelLayout& level, const std::vector<int>& grid, int car, bool forward,
                  const std::vector<bool>& gone) {
  const LevelCar& c = level.cars[car];
  int dc = 0, dr = 0;
  switch (c.heading) {
    case Heading::PosX: dc = 1; break;
    case Heading::NegX: dc = -1; break;
    case Heading::PosZ: dr = -1; break;
    case Heading::NegZ: dr = 1; break;
    case Heading::None: return false;
  }
  int col = c.col, row = c.row;
  if (!forward) {
    col -= dc * (c.length - 1);
    row -= dr * (c.length - 1);
    dc = -dc;
    dr = -dr;
  }
  for (col += dc, row += dr; col >= 0 && row >= 0 && col < level.cols && row < level.rows; col += dc, row += dr) {
    int who = grid[row * level.cols + col];
    if (who == -2) return false;
    // Cars that have left are still in the grid, so they must be skipped here; this is what lets
    // one grid serve the whole run.
    if (who >= 0 && who != car && !gone[who]) return false;
  }
  return true;
}

}  // namespace

bool WayIsClear(const LevelLayout& level, int car, bool forward, const std::vector<bool>& gone) {
  // Builds a new grid on each call; the loops below call WayIsClearOn with a shared grid instead.
  return WayIsClearOn(level, Occupancy(level), car, forward, gone);
}

SolverResult SolveLevel(const LevelLayout& level) {
  SolverResult result;
  std::vector<bool> gone(level.cars.size(), false);
  const std::vector<int> grid = Occupancy(level);
  size_t left = level.cars.size();
  while (left > 0) {
    bool moved = false;
    // The scan restarts at the first car after each removal, and forward is tried before backward,
    // so the order found is the same on every run.
    for (size_t i = 0; i < level.cars.size() && !moved; ++i) {
      if (gone[i]) continue;
      for (bool forward : {true, false}) {
        if (WayIsClearOn(level, grid, static_cast<int>(i), forward, gone)) {
          result.order.push_back({static_cast<int>(i), forward});
          gone[i] = true;
          --left;
          moved = true;
          break;
        }
      }
    }
    // A full scan without a move means no remaining car can leave. This also guarantees the loop
    // ends, as each other round removes one car.
    if (!moved) break;
  }
  result.solved = left == 0;
  for (size_t i = 0; i < gone.size(); ++i)
    if (!gone[i]) result.stuck.push_back(static_cast<int>(i));
  return result;
}

namespace {

/// Cells from the car's nose to the edge of the car park, ahead of its arrow.
int WayAhead(const LevelLayout& level, const LevelCar& c) {
  // Counts cells to the edge whether or not they are occupied. In a park 10 columns wide, a +X
  // nose in column 7 has 2 cells ahead.
  switch (c.heading) {
    case Heading::PosX: return level.cols - 1 - c.col;
    case Heading::NegX: return c.col;
    case Heading::PosZ: return c.row;
    case Heading::NegZ: return level.rows - 1 - c.row;
    case Heading::None: break;
  }
  // Longer than the way in any grid the parser accepts, so a car without a heading is tried last.
  return 1 << 20;
}

}  // namespace

int FirstCarTried(const LevelLayout& level, const std::vector<bool>& gone) {
  int best = -1;
  for (size_t i = 0; i < level.cars.size(); ++i) {
    if (gone[i]) continue;
    if (best < 0) { best = static_cast<int>(i); continue; }
    const LevelCar& a = level.cars[i];
    const LevelCar& b = level.cars[best];
    int wa = WayAhead(level, a), wb = WayAhead(level, b);
    // Shorter way first, then the larger row, which is lower on screen, then the smaller column. A
    // full tie keeps the earlier car.
    if (wa != wb ? wa < wb : (a.row != b.row ? a.row > b.row : a.col < b.col)) best = static_cast<int>(i);
  }
  return best;
}

LevelDifficulty MeasureLevel(const LevelLayout& level) {
  LevelDifficulty d;
  const size_t n = level.cars.size();
  std::vector<bool> gone(n, false);
  const std::vector<int> grid = Occupancy(level);
  d.wave.assign(n, 0);
  size_t left = n;
  while (left > 0) {
    int tried = FirstCarTried(level, gone);
    // Must be judged before this wave is removed, against the same parked cars the player would
    // see.
    if (tried >= 0 && !WayIsClearOn(level, grid, tried, true, gone)) ++d.traps;
    std::vector<int> wave;
    // gone stays untouched until the wave is complete, so cars in one wave cannot open the way for
    // each other. If only a blocks b, a gets wave 1 and b wave 2, giving depth 2 and freeAtStart
    // 1.
    for (size_t i = 0; i < n; ++i) {
      if (gone[i]) continue;
      bool ahead = WayIsClearOn(level, grid, static_cast<int>(i), true, gone);
      bool behind = !ahead && WayIsClearOn(level, grid, static_cast<int>(i), false, gone);
      if (ahead || behind) wave.push_back(static_cast<int>(i));
      if (behind) ++d.backOnly;
    }
    if (wave.empty()) break;
    ++d.depth;
    if (d.depth == 1) d.freeAtStart = static_cast<int>(wave.size());
    for (int i : wave) {
      gone[i] = true;
      d.wave[i] = d.depth;
    }
    left -= wave.size();
  }
  d.solved = left == 0;
  d.swipes = d.solved ? static_cast<int>(n) : 0;
  return d;
}

// Maps +Z to screen up: at 40 pixels a -Z car gets (0, -40) forward and (0, 40) backward.
std::pair<int, int> SwipeFor(const LevelCar& car, bool forward, int pixels) {
  int s = forward ? pixels : -pixels;
  switch (car.heading) {
    case Heading::PosX: return {s, 0};
    case Heading::NegX: return {-s, 0};
    case Heading::PosZ: return {0, s};
    case Heading::NegZ: return {0, -s};
    case Heading::None: break;
  }
  return {0, 0};
}

// The solution must come from this same level, since its moves index level.cars and the script
// addresses cars by name.
std::string SolutionScript(const LevelLayout& level, const SolverResult& solution, float pause) {
  char line[96];
  std::string out = "# " + (level.name.empty() ? std::string("Level") : level.name) +
                    ": the cars in a solving order, each swiped the way it leaves.\n"
                    "# (the screen fades in first)\nwait 0.6\n";
  for (const SolverMove& m : solution.order) {
    auto [dx, dy] = SwipeFor(level.cars[m.car], m.forward);
    std::snprintf(line, sizeof line, "swipe @%s %d %d\nwait %g\n", level.cars[m.car].name.c_str(), dx, dy, pause);
    out += line;
  }
  // The expected coins are 50 per car in the level, so six cars expect 300.
  std::snprintf(line, sizeof line, "wait 6\nexpect active @SwipeManager.completePanel\nexpect value SaveData.Coins %d\n",
                static_cast<int>(level.cars.size()) * 50);
  return out + line;
}

std::string SolverResult::Describe(const LevelLayout& level) const {
  std::string s;
  for (const auto& m : order) {
    if (!s.empty()) s += ", ";
    s += level.cars[m.car].name + (m.forward ? " forward" : " backward");
  }
  if (!solved) {
    // The semicolon appears only after some moves, as in "Car_a forward; stuck: Car_b, Car_c".
    s += s.empty() ? "stuck: " : "; stuck: ";
    for (size_t i = 0; i < stuck.size(); ++i) s += (i ? ", " : "") + level.cars[stuck[i]].name;
  }
  return s;
}

}  // namespace game
