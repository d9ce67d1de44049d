// Every shipped scene and prefab file loads strictly, and what the writer makes of it loads
// back to the same objects.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

#include "ModeFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

namespace {
namespace fs = std::filesystem;
using eng::Json;
using eng::SceneLoader;

Json WriteRoots(const eng::Scene& scene) { return SceneLoader::WriteScene(scene); }

/// Every field of every component, defaults included (what the writer leaves out must be
/// what a fresh component has anyway).
Json FullDump(const eng::GameObject& go) {
  eng::WriteContext ctx;
  ctx.writeRef = [](const eng::Object* o) -> Json {
    if (auto* g = dynamic_cast<const eng::GameObject*>(o)) return g->Path();
    if (auto* c = dynamic_cast<const eng::Component*>(o)) return c->gameObject().Path() + ":" + c->Type().name;
    return nullptr;
  };
  Json j = {{"name", go.name()}, {"tag", go.tag()}, {"active", go.activeSelf()}};
  const eng::Transform& t = go.transform();
  j["pose"] = {t.localPosition().x, t.localPosition().y, t.localPosition().z, t.localRotation().x,
               t.localRotation().y, t.localRotation().z, t.localRotation().w, t.localScale().x,
               t.localScale().y, t.localScale().z};
  for (auto& c : go.components()) j["components"].push_back({c->Type().name, c->enabled(), c->Type().Write(c.get(), ctx)});
  for (eng::Transform* child : t.children()) j["children"].push_back(FullDump(child->gameObject()));
  return j;
}

Json FullDump(const eng::Scene& scene) {
  Json j = Json::array();
  for (eng::GameObject* r : scene.rootObjects()) j.push_back(FullDump(*r));
  return j;
}

/// Written text, read again: the same objects with the same fields (compared in full, poses
/// to float noise), and the same text when written again.
void ExpectRoundTrip(const Json& written, const Json& full, const std::string& what) {
  std::string text = SceneLoader::Format(written);
  eng::Scene again;
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadSceneJson(Json::parse(text), what + " (written)", again, &error)) << error;
  EXPECT_EQ(SceneLoader::Format(WriteRoots(again)), text) << what;
  Json a = full, b = FullDump(again);
  // Rotations go through Euler angles in the file: compare poses to 1e-4.
  std::function<void(Json&, Json&)> poses = [&](Json& x, Json& y) {
    if (!x.is_array() || !y.is_array() || x.size() != y.size()) return;
    for (size_t i = 0; i < x.size(); ++i) {
      if (!x[i].contains("pose") || !y[i].contains("pose")) continue;
      for (size_t k = 0; k < 10; ++k) {
        float d = std::abs(x[i]["pose"][k].get<float>() - y[i]["pose"][k].get<float>());
        // q and -q are the same rotation.
        if (k >= 3 && k < 7) d = std::min(d, std::abs(x[i]["pose"][k].get<float>() + y[i]["pose"][k].get<float>()));
        EXPECT_LT(d, 1e-4f) << what << ": " << x[i]["name"];
      }
      x[i].erase("pose");
      y[i].erase("pose");
      if (x[i].contains("children") && y[i].contains("children")) poses(x[i]["children"], y[i]["children"]);
    }
  };
  poses(a, b);
  EXPECT_EQ(a.dump(1), b.dump(1)) << what;
}

TEST(ShippedFiles, EveryBuildListSceneRoundTripsThroughTheWriter) {
  eng::Harness h(pjtest::ModeOptions());
  fs::path scenes = fs::path(eng::Application::assetsPath()) / "scenes";
  std::string listText = eng::File::ReadAllText((scenes / "buildlist.json").string()).value_or("{}");
  Json list = Json::parse(listText);
  ASSERT_FALSE(list["scenes"].empty());
  for (const Json& entry : list["scenes"]) {
    std::string file = entry["file"].get<std::string>();
    eng::Scene scene;
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadSceneFile(file, scene, &error)) << error;
    ASSERT_FALSE(scene.rootObjects().empty()) << file;
    ExpectRoundTrip(WriteRoots(scene), FullDump(scene), file);
  }
}

TEST(ShippedFiles, EveryPrefabLoadsAndRoundTripsThroughTheWriter) {
  eng::Harness h(pjtest::ModeOptions());
  fs::path prefabs = fs::path(eng::Application::assetsPath()) / "prefabs";
  int count = 0;
  for (const auto& f : fs::recursive_directory_iterator(prefabs)) {
    if (f.path().extension() != ".json") continue;
    std::string name = fs::relative(f.path(), prefabs).replace_extension().generic_string();
    std::string error;
    eng::GameObject* t = SceneLoader::LoadPrefab(name, &error);
    ASSERT_NE(t, nullptr) << error;
    ExpectRoundTrip(Json{{"objects", Json::array({SceneLoader::WriteObject(*t)})}}, Json::array({FullDump(*t)}), name);
    ++count;
  }
  EXPECT_GT(count, 0);
}

TEST(ShippedFiles, NoShippedFileSpreadsAListOfNumbersOverLines) {
  // A file with a number alone on a line has a short list written one number a line (a hand
  // or tool dump); `jsonformat FILE` rewrites it in the writer's layout.
  fs::path assets = eng::Application::assetsPath();
  std::regex lone(R"(^\s*-?[0-9][0-9.eE+-]*,?\s*$)");
  int files = 0;
  for (const auto& f : fs::recursive_directory_iterator(assets)) {
    if (f.path().extension() != ".json") continue;
    ++files;
    std::istringstream text(eng::File::ReadAllText(f.path().string()).value_or(""));
    std::string line;
    for (int n = 1; std::getline(text, line); ++n) {
      if (!std::regex_match(line, lone)) continue;
      ADD_FAILURE() << fs::relative(f.path(), assets).generic_string() << ":" << n << " holds a number alone: " << line;
      break;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
