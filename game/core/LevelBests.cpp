#include "game/core/LevelBests.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/File.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace game {
namespace {

// The file: {"MODE": {"LEVEL": {"stars": S, "bestTime": T}}}.
constexpr size_t kMaxBytes = 1u << 20;

std::string Key(int n) { return std::to_string(n); }

/// The results of this run's data folder, read once; written back by the background writer.
struct Cache {
  std::string path;
  eng::Json table;
  bool loaded = false;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

/// The kept results; an empty object for no file. A file that is there but is no result table
/// is moved aside, so the next write starts a clean one and the broken text stays for a look.
eng::Json ReadFile() {
  const std::string path = LevelBests::Path();
  if (!eng::File::Exists(path)) return eng::Json::object();
  std::string error;
  std::optional<std::string> text = eng::File::ReadAllText(path, &error, kMaxBytes);
  eng::Json j;
  if (text) {
    j = eng::Json::parse(*text, nullptr, false);
    if (!j.is_discarded() && j.is_object()) return j;
    error = "not a table of level results";
  }
  eng::Debug::LogWarning(path + " cannot be read (" + error + "); the level stars start anew");
  std::string moved;
  eng::File::Rename(path, path + ".corrupt", &moved);
  return eng::Json::object();
}

eng::Json& Load() {
  Cache& c = TheCache();
  const std::string path = LevelBests::Path();
  if (!c.loaded || c.path != path) {
    c.table = ReadFile();
    c.path = path;
    c.loaded = true;
  }
  return c.table;
}

LevelBest Read(const eng::Json& all, int mode, int level) {
  LevelBest best;
  auto m = all.find(Key(mode));
  if (m == all.end() || !m->is_object()) return best;
  auto l = m->find(Key(level));
  if (l == m->end() || !l->is_object()) return best;
  if (auto s = l->find("stars"); s != l->end() && s->is_number_integer()) best.stars = std::clamp(s->get<int>(), 0, 3);
  if (auto t = l->find("bestTime"); t != l->end() && t->is_number()) {
    const float v = t->get<float>();
    if (std::isfinite(v) && v > 0) best.bestTime = v;
  }
  return best;
}

}  // namespace

std::string LevelBests::Path() { return eng::File::Join(eng::Application::persistentDataPath(), kFileName); }

LevelBest LevelBests::Get(int mode, int level) { return Read(Load(), mode, level); }

void LevelBests::ResetForNewRun() { TheCache() = Cache{}; }

LevelBest LevelBests::Record(int mode, int level, int stars, float seconds) {
  eng::Json& all = Load();
  LevelBest best = Read(all, mode, level);
  best.stars = std::max(best.stars, std::clamp(stars, 0, 3));
  if (seconds > 0 && std::isfinite(seconds) && (best.bestTime <= 0 || seconds < best.bestTime))
    best.bestTime = std::round(seconds * 100) / 100;
  eng::Json& entry = all[Key(mode)][Key(level)];
  entry = eng::Json::object();
  entry["stars"] = best.stars;
  entry["bestTime"] = std::round(static_cast<double>(best.bestTime) * 100) / 100;
  const std::string path = Path(), text = all.dump(2);
  eng::BackgroundWriter::Request(
      path, [text] { return std::optional<std::string>(text); },
      [path](const std::string& error) { eng::Debug::LogError("Could not keep the level stars in " + path + ": " + error); });
  return best;
}

}  // namespace game
