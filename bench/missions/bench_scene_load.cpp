// Loading the driving-mission scene (GamePlay, with every level of every mode in it) through
// the engine's scene loader, from cold: no prefab template kept from an earlier load, so each
// load reads, parses and builds the scene file and every prefab it pulls in (levels, mission
// parts, vehicles, the parts those are made of). The baseline reads and parses the same JSON
// files alone: the scene file and the prefab files found by following every "prefab" name
// from it, each file once, as the loader reads it once per load.
//
// Animator controller files are kept by the engine for the whole run in both cases and are
// not part of either side.
//
// Prints "ratio gameplay_scene_load VALUE target <= 3": seconds per engine load over seconds
// per parse of the same files, medians of alternating rounds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/Ratio.h"
#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/testing/Harness.h"
#include "game/RegisterGame.h"
#include "kits/RegisterKits.h"

namespace {

const char* kScene = "GamePlay.json";

std::string ScenePath(const std::string& file) {
  return eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scenes"), file);
}
std::string PrefabPath(const std::string& name) {
  return eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "prefabs"), name + ".json");
}

eng::Json Parse(const std::string& path) {
  std::string error;
  auto text = eng::File::ReadAllText(path, &error);
  if (!text) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    std::exit(1);
  }
  return eng::Json::parse(*text);
}

/// Every prefab name used anywhere in the document: copies ({"prefab": NAME, ...}) and
/// references to prefabs in fields.
void CollectPrefabs(const eng::Json& j, std::set<std::string>& out, std::vector<std::string>& pending) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "prefab" && it.value().is_string()) {
        if (out.insert(it.value().get<std::string>()).second) pending.push_back(it.value().get<std::string>());
      } else {
        CollectPrefabs(it.value(), out, pending);
      }
    }
  } else if (j.is_array()) {
    for (const eng::Json& e : j) CollectPrefabs(e, out, pending);
  }
}

/// The scene file and every prefab file it pulls in, directly or through other prefabs.
std::vector<std::string> FilesOfScene(const std::string& scene) {
  std::vector<std::string> files{ScenePath(scene)};
  std::set<std::string> names;
  std::vector<std::string> pending;
  CollectPrefabs(Parse(files[0]), names, pending);
  while (!pending.empty()) {
    std::string name = pending.back();
    pending.pop_back();
    CollectPrefabs(Parse(PrefabPath(name)), names, pending);
  }
  for (const std::string& n : names) files.push_back(PrefabPath(n));
  return files;
}

/// Drops the prefab templates of the last load, so the next one starts cold.
void ForgetTemplates() {
  std::vector<eng::GameObject*> roots = eng::Engine::Instance().templates().rootObjects();
  eng::SceneLoader::ForgetPrefabs();
  for (eng::GameObject* t : roots) eng::GameObject::DestroyImmediate(t);
}

int CountObjects(const eng::GameObject& go) {
  int n = 1;
  for (int i = 0; i < go.transform().childCount(); ++i) n += CountObjects(go.transform().GetChild(i)->gameObject());
  return n;
}

}  // namespace

int main() {
  eng::RegisterEngineTypes();
  kits::RegisterKitTypes();
  game::RegisterGameTypes();
  eng::Debug::SetEchoToStderr(std::getenv("BENCH_ECHO") != nullptr);
  eng::Harness h;  // the engine the loader builds into

  const std::vector<std::string> files = FilesOfScene(kScene);
  // Each side's result is dropped outside its timing: the loaded scene and its templates, the
  // parsed documents. What the loader frees while it works (its own parsed documents) counts.
  int objects = 0;
  std::unique_ptr<eng::Scene> scene;
  std::vector<eng::Json> docs;
  auto load = [&]() -> double {
    scene.reset();
    ForgetTemplates();
    auto next = std::make_unique<eng::Scene>();
    std::string error;
    auto start = std::chrono::steady_clock::now();
    bool ok = eng::SceneLoader::LoadSceneFile(kScene, *next, &error);
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) {
      std::fprintf(stderr, "%s did not load: %s\n", kScene, error.c_str());
      return -1;
    }
    objects = 0;
    for (const eng::GameObject* root : next->rootObjects()) objects += CountObjects(*root);
    scene = std::move(next);
    return t;
  };
  auto parse = [&]() -> double {
    docs.clear();
    docs.reserve(files.size());
    auto start = std::chrono::steady_clock::now();
    for (const std::string& f : files) docs.push_back(Parse(f));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  if (load() < 0) return 1;  // warm-up: the files in the page cache, the animator files read
  parse();
  std::vector<double> engineRounds, parseRounds;
  for (int round = 0; round < 9; ++round) {
    double a = 0, b = 0;
    for (int i = 0; i < 5; ++i) {
      double t = load();
      if (t < 0) return 1;
      a += t;
      b += parse();
    }
    engineRounds.push_back(a / 5);
    parseRounds.push_back(b / 5);
  }
  bench::PairResult r{bench::Median(engineRounds), bench::Median(parseRounds)};
  std::printf("%s: %zu files (the scene and %zu prefabs), %d objects; load %.2f ms, parse alone %.2f ms\n", kScene,
              files.size(), files.size() - 1, objects, r.a * 1e3, r.b * 1e3);
  bench::PrintRatio("gameplay_scene_load", r.ratio(), "<=", 3);
  return 0;
}
