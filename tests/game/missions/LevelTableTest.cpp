// The driving levels measured from their content: each level's prefab (route, hazards, fuel
// cans, coins), its entry (time limit, par, fuel) and two runs, the autopilot script and the
// keys-only script, timed to the complete panel. The modes must climb (no level quicker for
// the bot or with fewer hazards than the level two before it), no two levels may share most
// of their way, and every fuel can lies beside the way. With LEVEL_TABLE_WRITE=1 in the
// environment the test writes the table into the README's driving-levels section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "MissionFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Random.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/missions/Hurdles.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/Petrol.h"
#include "game/missions/Ship.h"
#include "game/missions/WaterTrigger.h"
#include "game/missions/Coin.h"

namespace missiontest {
namespace {

struct ModeLevels {
  int mode;
  const char* name;    // as the table heads it
  const char* prefix;  // level prefab and script names: prefix + "01" ...
  const char* scene;
};

constexpr ModeLevels kModes[] = {{1, "Road", "Vehicles", "GamePlay"},
                                 {2, "Animal", "Animal", "GamePlay"},
                                 {3, "Plane", "Plane", "GamePlay"},
                                 {4, "Parking", "Parking", "ParkingMode"},
                                 {5, "Formula", "Formula", "GamePlay"}};

/// The ground-plane way a script drives: the waypoints of every path its autopilot steps name.
using Way = std::vector<eng::Vec3>;
using Layout = std::set<std::pair<int, int>>;

struct Measured {
  std::string name;
  float route = 0;     // metres along the autopilot's paths
  int hazards = 0;     // hurdles, water, ships that can end the level
  int cans = 0;        // the level's own fuel cans
  int coins = 0;
  int timeLimit = 0;   // seconds; 0 untimed
  float par = 0;
  float bot = -1;      // seconds to the complete panel; -1: the script failed
  float keys = -1;     // the keys-only script; -1: none or failed
  float fuelMargin = 0;  // least (fuel at a leg's start) / (fuel the bot burnt on it); 0: no fuel
  float canOffWay = 0;   // the farthest a can lies from the way, metres
  std::string botError;
  Way way;
  /// The 8 m ground cells of the way and of every object placed in the level's root.
  Layout layout;
};

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string ScriptText(const std::string& path) {
  std::optional<std::string> t = eng::File::ReadAllText(path);
  return t ? *t : std::string();
}

/// The paths named by `autopilot @PATH ...` lines.
std::vector<std::string> AutopilotPaths(const std::string& script) {
  std::vector<std::string> out;
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string w, ref;
    if (words >> w >> ref && w == "autopilot" && ref.size() > 1 && ref[0] == '@') out.push_back(ref.substr(1));
  }
  return out;
}

float DistanceToWay(const Way& way, eng::Vec3 p) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < way.size(); ++i) {
    eng::Vec3 a = way[i], b = way[i + 1];
    float ex = b.x - a.x, ez = b.z - a.z, len2 = ex * ex + ez * ez;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * ex + (p.z - a.z) * ez) / len2, 0.0f, 1.0f) : 0;
    best = std::min(best, std::hypot(p.x - a.x - t * ex, p.z - a.z - t * ez));
  }
  if (way.size() == 1) best = std::hypot(p.x - way[0].x, p.z - way[0].z);
  return best;
}

/// The 8 m ground cells the way passes through.
Layout Cells(const Way& way) {
  Layout cells;
  for (size_t i = 0; i + 1 < way.size(); ++i) {
    eng::Vec3 a = way[i], b = way[i + 1];
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    for (float d = 0; d <= len; d += 1.0f) {
      const float t = len > 0 ? d / len : 0;
      cells.insert({static_cast<int>(std::lround((a.x + t * (b.x - a.x)) / 8)),
                    static_cast<int>(std::lround((a.z + t * (b.z - a.z)) / 8))});
    }
  }
  return cells;
}

/// The share of two layouts' cells that both hold (of all cells either holds).
float Shared(const Layout& a, const Layout& b) {
  if (a.empty() || b.empty()) return 0;
  size_t both = 0;
  for (const auto& c : a) both += b.count(c);
  return static_cast<float>(both) / static_cast<float>(a.size() + b.size() - both);
}

std::string Secs(float s) {
  if (s < 0) return "-";
  std::ostringstream o;
  o.setf(std::ios::fixed);
  o.precision(1);
  o << s;
  return o.str();
}

class LevelTable : public GameScenes {
 protected:
  /// Loads the level and runs the script; the level's time to its complete panel, or -1.
  float Run(const ModeLevels& m, int n, const std::string& script, unsigned seed, Measured* fill, std::string* error) {
    RecordOpen(m.mode, n);
    eng::Random::InitState(seed);
    if (!h.LoadScene(m.scene)) return -1;
    h.Step(1);
    auto* kvr = game::KVR_GameController::instance.Get();
    if (!kvr || !kvr->CurrentLevelData()) return -1;
    eng::Image* bar = kvr->Game_Elements.Petrolbar.Get();
    // Fuel legs: from a full (or starting) gauge to the next refill or the end.
    float legStart = bar ? bar->fillAmount() : 0, last = legStart, least = 1e9f;
    const bool fuel = kvr->isPetrolEnabled;
    int hook = -1;
    if (fuel && fill) {
      hook = h.engine().AddHook(eng::FramePhase::AfterUpdate, [&] {
        if (kvr->levelOver()) return;
        const float f = bar->fillAmount();
        if (f > last + 1e-6f) {  // refilling: the leg ended where it turned up
          if (legStart > last) least = std::min(least, legStart / (legStart - last));
          legStart = f;
        } else if (f < last && legStart < last) {
          legStart = last;  // the refill has ended: a new leg starts here
        }
        last = f;
      });
    }
    eng::ScriptResult r = eng::ScriptRunner(h).Run(script, m.prefix + Two(n));
    if (hook >= 0) h.engine().RemoveHook(hook);
    if (!r.ok || game::GameManager::Instance().GameStatus == "Loose" || !kvr->levelOver()) {
      if (error) *error = r.ok ? "the level did not end on its complete panel" : r.message;
      return -1;
    }
    if (fuel && fill) {
      if (legStart > last) least = std::min(least, legStart / (legStart - last));
      fill->fuelMargin = least < 1e8f ? least : 0;
    }
    return kvr->LevelSeconds();
  }

  Measured Measure(const ModeLevels& m, int n) {
    Measured out;
    out.name = m.prefix + Two(n);
    const std::string bot = ScriptText(MissionScriptPath(out.name));
    out.bot = Run(m, n, bot, 1, &out, &out.botError);
    // The content is read from a fresh copy of the level (nothing picked up or moved yet).
    RecordOpen(m.mode, n);
    if (!h.LoadScene(m.scene)) return out;
    h.Step(1);
    auto* kvr = game::KVR_GameController::instance.Get();
    game::Level_Data* entry = kvr ? kvr->CurrentLevelData() : nullptr;
    eng::GameObject* level = entry ? entry->LevelObject.Get() : nullptr;
    if (!level) return out;
    if (entry->isTimeBased) out.timeLimit = entry->Minutes * 60 + entry->Seconds;
    out.par = entry->parTime;
    out.hazards = static_cast<int>(level->GetComponentsInChildren<game::Hurdles>(true).size() +
                                   level->GetComponentsInChildren<game::WaterTrigger>(true).size());
    for (game::Ship* ship : level->GetComponentsInChildren<game::Ship>(true)) out.hazards += ship->plane;
    out.coins = static_cast<int>(level->GetComponentsInChildren<game::Coin>(true).size());
    for (const std::string& path : AutopilotPaths(bot)) {
      eng::GameObject* p = h.Find(path);
      if (!p) continue;
      eng::Transform& t = p->transform();
      for (int i = 0; i < t.childCount(); ++i) {
        eng::Vec3 w = t.GetChild(i)->position();
        if (!out.way.empty()) out.route += std::hypot(w.x - out.way.back().x, w.z - out.way.back().z);
        out.way.push_back(w);
      }
    }
    out.layout = Cells(out.way);
    for (int i = 0; i < level->transform().childCount(); ++i) {
      eng::Transform* c = level->transform().GetChild(i);
      eng::Vec3 p = c->position();
      out.layout.insert({static_cast<int>(std::lround(p.x / 8)), static_cast<int>(std::lround(p.z / 8))});
    }
    for (game::Petrol* can : level->GetComponentsInChildren<game::Petrol>(true)) {
      ++out.cans;
      out.canOffWay = std::max(out.canOffWay, DistanceToWay(out.way, can->transform().position()));
    }
    const std::string keysPath = eng::Application::assetsPath() + "/scripts/missions/keys/" + out.name + ".script";
    if (eng::File::Exists(keysPath)) {
      std::string error;
      out.keys = Run(m, n, ScriptText(keysPath), 1, nullptr, &error);
      EXPECT_GE(out.keys, 0) << out.name << ": the keys-only script fails: " << error;
    }
    return out;
  }
};

std::string TableOf(const std::vector<std::pair<const ModeLevels*, std::vector<Measured>>>& all) {
  std::ostringstream o;
  o << "| Level | route m | hazards | cans | coins | time limit s | par s | bot s | keys-only s | fuel margin |\n"
    << "|---|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& [m, levels] : all)
    for (size_t i = 0; i < levels.size(); ++i) {
      const Measured& l = levels[i];
      o << "| " << m->name << " " << i + 1 << " | " << static_cast<int>(std::lround(l.route)) << " | " << l.hazards
        << " | " << l.cans << " | " << l.coins << " | " << (l.timeLimit ? std::to_string(l.timeLimit) : "-") << " | "
        << (l.par > 0 ? Secs(l.par) : "-") << " | " << Secs(l.bot) << " | " << Secs(l.keys) << " | "
        << (l.fuelMargin > 0 ? Secs(l.fuelMargin) + "x" : "-") << " |\n";
    }
  return o.str();
}

TEST_F(LevelTable, EveryModeClimbsAndEachLevelHasItsOwnWayWithItsCansOnIt) {
  std::vector<std::pair<const ModeLevels*, std::vector<Measured>>> all;
  for (const ModeLevels& m : kModes) {
    std::vector<Measured> levels;
    const int count = m.mode == 4 ? 6 : LevelCount(m.mode);
    ASSERT_GE(count, 6) << m.name;
    for (int n = 1; n <= count; ++n) levels.push_back(Measure(m, n));
    all.push_back({&m, levels});
  }
  for (const auto& [m, levels] : all) {
    for (size_t i = 0; i < levels.size(); ++i) {
      const Measured& l = levels[i];
      SCOPED_TRACE(l.name);
      EXPECT_GE(l.bot, 0) << "the autopilot script fails: " << l.botError;
      if (i >= 2) {
        EXPECT_GE(l.bot, levels[i - 2].bot) << "quicker for the bot than " << levels[i - 2].name;
        EXPECT_GE(l.hazards, levels[i - 2].hazards) << "fewer hazards than " << levels[i - 2].name;
      }
      EXPECT_LE(l.canOffWay, 8.0f) << "a fuel can lies off the way";
      if (l.fuelMargin > 0) EXPECT_GE(l.fuelMargin, 4.0f / 3.0f) << "too little fuel over the bot's needs";
      if (l.timeLimit > 0 && l.keys > 0) EXPECT_LE(l.keys, 0.85f * l.timeLimit) << "the keys-only run leaves under 15% of its time";
    }
  }
  // No two levels of a mode share most of their layout, nor a road level and a formula level,
  // both driven by cars (the army mode replays the road levels by design).
  auto cars = [](int mode) { return mode == 1 || mode == 5; };
  for (size_t a = 0; a < all.size(); ++a)
    for (size_t b = a; b < all.size(); ++b) {
      if (a != b && !(cars(all[a].first->mode) && cars(all[b].first->mode))) continue;
      for (size_t i = 0; i < all[a].second.size(); ++i)
        for (size_t j = (a == b ? i + 1 : 0); j < all[b].second.size(); ++j) {
          const Measured &x = all[a].second[i], &y = all[b].second[j];
          EXPECT_LT(Shared(x.layout, y.layout), 0.5f) << x.name << " and " << y.name << " share most of their layout";
          if (std::getenv("LAYOUT_DEBUG")) std::cout << x.name << " " << y.name << " way " << Shared(Cells(x.way), Cells(y.way)) << " all " << Shared(x.layout, y.layout) << "\n";
        }
    }

  const std::string table = TableOf(all);
  std::cout << table;
  if (std::getenv("LEVEL_TABLE_WRITE")) {
    const std::string readme = eng::File::Join(eng::File::Join(eng::Application::assetsPath(), ".."), "README.md");
    std::string text = ScriptText(readme);
    const std::string begin = "<!-- level table -->\n", end = "<!-- end of level table -->";
    const size_t from = text.find(begin), to = text.find(end);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << "README has no level table markers";
    text.replace(from + begin.size(), to - from - begin.size(), table);
    ASSERT_TRUE(eng::File::WriteAllText(readme, text));
  }
}

}  // namespace
}  // namespace missiontest
