// jamlevels: makes the parking-jam levels of the curve and writes them with the level list.
//
//   jamlevels [--curve FILE] [--out DIR] [--only N]
//   jamlevels --pictures DIR
//
// Each entry of the curve (apps/jamlevels/curve.json) plans one level: grid size, cars and
// vans, obstacles, the pedestrian, the depth and traps wanted, whether it is a breather; or
// keeps a hand-made level. A level is written only when the solver proves it solvable at the
// planned difficulty. The list (levels.json) carries each level's measured figures, which the
// tests measure again. --only N remakes level N alone and keeps the other files.
// --pictures draws the cars' reaction pictures (faces, fist, spark) and the pedestrian into DIR.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LevelMaker.h"
#include "Pictures.h"

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}

std::string FileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", number);
  return name;
}

std::optional<game::LevelLayout> ReadLevel(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadFile(path, text)) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  try {
    return game::ParseLevelLayout(eng::Json::parse(text), path, error);
  } catch (const std::exception& e) {
    error = path + ": not valid JSON: " + e.what();
    return std::nullopt;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string curvePath = "apps/jamlevels/curve.json", outDir = "assets/levels/parkingjam";
  int only = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--curve" && i + 1 < argc) curvePath = argv[++i];
    else if (a == "--out" && i + 1 < argc) outDir = argv[++i];
    else if (a == "--only" && i + 1 < argc) only = std::atoi(argv[++i]);
    else if (a == "--pictures" && i + 1 < argc) {
      std::string error;
      if (jamlevels::WriteReactionPictures(argv[++i], error)) return 0;
      std::fprintf(stderr, "jamlevels: %s\n", error.c_str());
      return 1;
    }
    else {
      std::fprintf(stderr, "usage: jamlevels [--curve FILE] [--out DIR] [--only N] | --pictures DIR\n");
      return 2;
    }
  }
  std::string text;
  if (!ReadFile(curvePath, text)) {
    std::fprintf(stderr, "jamlevels: %s cannot be read\n", curvePath.c_str());
    return 1;
  }
  eng::Json curve;
  try {
    curve = eng::Json::parse(text);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "jamlevels: %s: not valid JSON: %s\n", curvePath.c_str(), e.what());
    return 1;
  }
  if (!curve.is_object() || !curve.contains("levels") || !curve["levels"].is_array()) {
    std::fprintf(stderr, "jamlevels: %s needs a \"levels\" list\n", curvePath.c_str());
    return 1;
  }

  std::string table = "{\n  \"levels\": [\n";
  int number = 0, failed = 0;
  for (const eng::Json& entry : curve["levels"]) {
    ++number;
    jamlevels::LevelPlan plan;
    std::string error;
    if (!jamlevels::ReadPlan(entry, plan, error)) {
      std::fprintf(stderr, "jamlevels: %s: level %d: %s\n", curvePath.c_str(), number, error.c_str());
      return 1;
    }
    std::string file = plan.keep.empty() ? FileName(number) : plan.keep;
    std::string path = outDir + "/" + file;
    std::optional<game::LevelLayout> level;
    if (!plan.keep.empty() || (only && only != number)) {
      level = ReadLevel(path, error);
      if (!level) {
        std::fprintf(stderr, "jamlevels: %s\n", error.c_str());
        return 1;
      }
    } else {
      auto made = jamlevels::MakeLevel(plan, 1000u + static_cast<unsigned>(number));
      if (!made || !made->met) {
        std::fprintf(stderr, "jamlevels: level %d: no layout met the plan (depth %d, traps %d)", number, plan.depth,
                     plan.traps);
        if (made)
          std::fprintf(stderr, "; nearest: %zu cars, depth %d, free %d, traps %d, back only %d", made->level.cars.size(),
                       made->difficulty.depth, made->difficulty.freeAtStart, made->difficulty.traps,
                       made->difficulty.backOnly);
        std::fprintf(stderr, "\n");
        ++failed;
        continue;
      }
      char name[16];
      std::snprintf(name, sizeof name, "Level%02d", number);
      made->level.name = name;
      level = made->level;
      if (!WriteFile(path, game::LevelLayoutToJson(*level).dump(2) + "\n")) {
        std::fprintf(stderr, "jamlevels: %s cannot be written\n", path.c_str());
        return 1;
      }
      // What the game reads is what was measured.
      level = ReadLevel(path, error);
      if (!level || level->cars.size() != made->level.cars.size()) {
        std::fprintf(stderr, "jamlevels: %s does not read back: %s\n", path.c_str(), error.c_str());
        return 1;
      }
    }
    // A play-through script for the levels a fixed rhythm can play (the pedestrian's levels
    // are played by watching her, in the tests).
    std::string script = outDir + "/../../scripts/parkingjam/" + file.substr(0, file.rfind('.')) + ".script";
    if (!level->granny) {
      if (!WriteFile(script, game::SolutionScript(*level, game::SolveLevel(*level)))) {
        std::fprintf(stderr, "jamlevels: %s cannot be written\n", script.c_str());
        return 1;
      }
    } else {
      std::remove(script.c_str());
    }
    game::LevelDifficulty d = game::MeasureLevel(*level);
    if (!d.solved) {
      std::fprintf(stderr, "jamlevels: %s cannot be emptied\n", path.c_str());
      return 1;
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "    {\"file\": \"%s\", \"depth\": %d, \"free\": %d, \"backOnly\": %d, \"traps\": %d, \"swipes\": %d%s}",
                  file.c_str(), d.depth, d.freeAtStart, d.backOnly, d.traps, d.swipes,
                  plan.breather ? ", \"breather\": true" : "");
    table += std::string(number > 1 ? ",\n" : "") + line;
    std::printf("%s: %dx%d, %zu cars, depth %d, free %d, back only %d, traps %d%s%s\n", file.c_str(), level->cols,
                level->rows, level->cars.size(), d.depth, d.freeAtStart, d.backOnly, d.traps,
                plan.breather ? " (breather)" : "", level->granny ? " (pedestrian)" : "");
  }
  table += "\n  ]\n}\n";
  if (failed) {
    std::fprintf(stderr, "jamlevels: %d levels failed; the level list is left as it was\n", failed);
    return 1;
  }
  if (!WriteFile(outDir + "/levels.json", table)) {
    std::fprintf(stderr, "jamlevels: %s/levels.json cannot be written\n", outDir.c_str());
    return 1;
  }
  return 0;
}
