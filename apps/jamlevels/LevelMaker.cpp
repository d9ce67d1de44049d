#include "LevelMaker.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "game/parkingjam/LevelExpander.h"

namespace jamlevels {

using game::Heading;
using game::LevelCar;
using game::LevelLayout;

bool ReadPlan(const eng::Json& e, LevelPlan& p, std::string& error) {
  if (!e.is_object()) {
    error = "each entry of the curve must be an object";
    return false;
  }
  try {
    if (e.contains("keep")) {
      p.keep = e["keep"].get<std::string>();
      p.breather = e.value("breather", false);
      return true;
    }
    p.cols = e.value("cols", p.cols);
    p.rows = e.value("rows", p.rows);
    p.cars = e.value("cars", p.cars);
    p.vans = e.value("vans", p.vans);
    p.obstacles = e.value("obstacles", p.obstacles);
    p.depth = e.value("depth", p.depth);
    p.traps = e.value("traps", p.traps);
    p.backOnly = e.value("backOnly", p.backOnly);
    p.breather = e.value("breather", false);
    if (e.contains("granny")) {
      // Read through the level reader, so the curve and the level files agree on the form.
      std::string err;
      auto probe = game::ParseLevelLayout(eng::Json{{"grid", {"aA"}}, {"granny", e["granny"]}}, "curve", err);
      if (!probe) {
        error = err;
        return false;
      }
      p.granny = probe->granny;
    }
  } catch (const std::exception& ex) {
    error = ex.what();
    return false;
  }
  if (p.cols < 3 || p.rows < 3 || p.cols > 12 || p.rows > 14) {
    error = "the grid must be 3 to 12 columns and 3 to 14 rows";
    return false;
  }
  if (p.cars < 1 || p.cars > 25 || p.vans < 0 || p.vans > p.cars || p.depth < 1) {
    error = "a plan needs 1 to 25 cars (vans among them) and a depth of at least 1";
    return false;
  }
  return true;
}

namespace {

struct Search {
  const LevelPlan& plan;
  std::mt19937 rng;
  LevelLayout level;

  int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  bool Free(const LevelCar& car, int skip) const {
    for (auto [c, r] : car.Cells()) {
      if (c < 0 || r < 0 || c >= level.cols || r >= level.rows) return false;
      int who = level.At(c, r);
      if (who != -1 && who != skip) return false;
    }
    return true;
  }

  /// A random place for a car of `length` cells that is free (ignoring car `skip`).
  std::optional<LevelCar> Place(int length, int skip) {
    for (int t = 0; t < 60; ++t) {
      LevelCar car;
      car.length = length;
      car.heading = static_cast<Heading>(Rand(4));
      car.col = Rand(level.cols);
      car.row = Rand(level.rows);
      if (Free(car, skip)) return car;
    }
    return std::nullopt;
  }

  /// Lower is better; 0 meets the plan.
  double Score(const game::LevelDifficulty& d) const {
    if (!d.solved) {
      int stuck = static_cast<int>(std::count(d.wave.begin(), d.wave.end(), 0));
      return 1e6 + 1e3 * stuck;
    }
    double s = 100.0 * std::abs(d.depth - plan.depth);
    s += 20.0 * std::max(0, plan.traps - d.traps);
    s += 20.0 * std::max(0, plan.backOnly - d.backOnly);
    // A wide first wave makes a level feel open: keep it narrow as the curve climbs.
    int wideStart = std::max(3, static_cast<int>(level.cars.size()) / (plan.depth + 1) + 2);
    s += 5.0 * std::max(0, d.freeAtStart - wideStart);
    if (d.depth < plan.depth) {
      // Towards the depth: the more cars in late waves, the nearer.
      int late = 0;
      for (int w : d.wave) late += w;
      s -= 15.0 * late / static_cast<double>(level.cars.size());
    }
    return std::max(0.0, s);
  }
};

}  // namespace

std::optional<Made> MakeLevel(const LevelPlan& plan, unsigned seed) {
  Search s{plan, std::mt19937(seed), {}};
  std::optional<Made> best;
  double bestScore = 1e18;
  for (int attempt = 1; attempt <= 12; ++attempt) {
    LevelLayout& L = s.level;
    L = LevelLayout{};
    L.cols = plan.cols;
    L.rows = plan.rows;
    L.granny = plan.granny;
    if (L.granny) {
      // She crosses beside the car park, not in line with a lane, and on the side of it
      // that the road runs towards, where no car's slanting way out (the backward exits sit
      // 14 units against the road's direction) comes near her.
      const float hw = L.cols * game::ParkGeometry::kCell / 2, hh = L.rows * game::ParkGeometry::kCell / 2;
      switch (L.granny->side) {
        case Heading::PosZ: L.granny->along = hw + 8; break;
        case Heading::NegZ: L.granny->along = -hw - 8; break;
        case Heading::PosX: L.granny->along = -hh - 8; break;
        case Heading::NegX: L.granny->along = hh + 8; break;
        case Heading::None: break;
      }
    }
    for (int i = 0; i < plan.obstacles; ++i) {
      for (int t = 0; t < 50; ++t) {
        int c = s.Rand(L.cols), r = s.Rand(L.rows);
        if (L.At(c, r) == -1) {
          L.obstacles.push_back({c, r, Heading::None});
          break;
        }
      }
    }
    // Cars one by one, each where it makes the level deepest of a few places tried (and
    // keeps it solvable), so the chains grow as the car park fills.
    for (int i = 0; i < plan.cars; ++i) {
      std::optional<LevelCar> chosen;
      double chosenScore = 1e18;
      for (int t = 0; t < 24; ++t) {
        auto car = s.Place(i < plan.vans ? 3 : 2, -1);
        if (!car) continue;
        L.cars.push_back(*car);
        auto d = game::MeasureLevel(L);
        L.cars.pop_back();
        if (!d.solved) continue;
        int sum = 0;
        for (int w : d.wave) sum += w;
        double score = -(100.0 * std::min(d.depth, plan.depth) + sum) + 200.0 * std::max(0, d.depth - plan.depth);
        if (score < chosenScore) {
          chosenScore = score;
          chosen = car;
        }
      }
      if (chosen) L.cars.push_back(*chosen);
    }
    if (L.cars.empty()) continue;
    auto d = game::MeasureLevel(L);
    double score = s.Score(d);
    // Move one car at a time; keep the move unless it makes the level worse (with a
    // cooling chance of taking a worse one, so the search leaves flat ground).
    const int steps = 4000 + 2500 * plan.depth;
    for (int step = 0; step < steps && score > 0; ++step) {
      if (!L.obstacles.empty() && s.Rand(8) == 0) {
        // Move an obstacle to a free cell.
        int k = s.Rand(static_cast<int>(L.obstacles.size()));
        game::LevelObstacle was = L.obstacles[k];
        int c = s.Rand(L.cols), r = s.Rand(L.rows);
        if (L.At(c, r) != -1) continue;
        L.obstacles[k].col = c;
        L.obstacles[k].row = r;
        auto nd = game::MeasureLevel(L);
        double ns = s.Score(nd);
        if (ns <= score) {
          score = ns;
          d = nd;
        } else {
          L.obstacles[k] = was;
        }
        continue;
      }
      int i = s.Rand(static_cast<int>(L.cars.size()));
      LevelCar old = L.cars[i];
      std::optional<LevelCar> moved;
      if (s.Rand(2) == 0) {
        // A small move: one cell along or across, or a turn about the nose.
        LevelCar c = old;
        switch (s.Rand(5)) {
          case 0: c.col += 1; break;
          case 1: c.col -= 1; break;
          case 2: c.row += 1; break;
          case 3: c.row -= 1; break;
          default: c.heading = static_cast<Heading>(s.Rand(4)); break;
        }
        if (s.Free(c, i)) moved = c;
      } else {
        moved = s.Place(old.length, i);
      }
      if (!moved) continue;
      L.cars[i] = *moved;
      auto nd = game::MeasureLevel(L);
      double ns = s.Score(nd);
      double temperature = 30.0 * (1.0 - step / static_cast<double>(steps));
      bool take = ns <= score ||
                  (ns < 1e6 && std::uniform_real_distribution<double>(0, 1)(s.rng) < std::exp((score - ns) / (temperature + 1e-9)));
      if (take) {
        score = ns;
        d = nd;
      } else {
        L.cars[i] = old;
      }
    }
    if (score < bestScore) {
      bestScore = score;
      best = Made{L, d, attempt};
    }
    if (score == 0) break;
  }
  if (!best) return std::nullopt;
  best->met = bestScore == 0;
  // Letters in reading order of the noses, so names run down the screen.
  auto& cars = best->level.cars;
  std::sort(cars.begin(), cars.end(), [](const LevelCar& a, const LevelCar& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  // ('v' is an obstacle leaning towards -Z, so no car takes it.)
  for (size_t i = 0; i < cars.size(); ++i) {
    cars[i].letter = static_cast<char>('a' + i + (i >= 'v' - 'a' ? 1 : 0));
    cars[i].name = std::string("Car_") + cars[i].letter;
  }
  best->difficulty = game::MeasureLevel(best->level);
  return best;
}

}  // namespace jamlevels
