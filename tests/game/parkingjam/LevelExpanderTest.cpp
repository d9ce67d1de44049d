// Level grids expand into complete level templates: every reference in the tree points at an
// object of the same tree, cars carry their axis and tag, the road sits where the cars' exit
// points will be.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "game/parkingjam/LevelExpander.h"
#include "game/parkingjam/LevelLayout.h"

namespace {

using eng::Json;

void CollectPaths(const Json& o, const std::string& prefix, std::set<std::string>& out) {
  std::string path = prefix.empty() ? o["name"].get<std::string>() : prefix + "/" + o["name"].get<std::string>();
  out.insert(path);
  if (o.contains("children"))
    for (const Json& c : o["children"]) CollectPaths(c, path, out);
}

/// Every text value of a list field of a component that looks like a path ("A/B").
void CollectRefs(const Json& o, std::vector<std::string>& out) {
  if (o.contains("components"))
    for (const Json& c : o["components"])
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.value().is_array())
          for (const Json& v : it.value())
            if (v.is_string() && v.get<std::string>().find('/') != std::string::npos) out.push_back(v.get<std::string>());
  if (o.contains("children"))
    for (const Json& c : o["children"]) CollectRefs(c, out);
}

const Json* Child(const Json& o, const std::string& name) {
  for (const Json& c : o["children"])
    if (c["name"] == name) return &c;
  return nullptr;
}

const Json* ComponentOf(const Json& o, const std::string& type) {
  if (!o.contains("components")) return nullptr;
  for (const Json& c : o["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

std::vector<game::LevelLayout> ShippedLevels() {
  if (const char* dir = std::getenv("GAME_ASSETS_DIR")) eng::Application::SetAssetsPath(dir);
  std::string error;
  auto levels = game::LoadLevelLayouts(error);
  EXPECT_TRUE(error.empty()) << error;
  return levels;
}

TEST(LevelExpander, EveryShippedLevelExpandsIntoAClosedTree) {
  auto levels = ShippedLevels();
  ASSERT_GE(levels.size(), 20u);
  for (const auto& level : levels) {
    Json root = game::ExpandLevel(level);
    EXPECT_EQ(root["tag"], "Level");
    EXPECT_EQ(root["active"], false);  // templates are switched on when placed
    std::set<std::string> paths;
    for (const Json& c : root["children"]) CollectPaths(c, "", paths);
    std::vector<std::string> refs;
    CollectRefs(root, refs);
    EXPECT_FALSE(refs.empty());
    for (const auto& r : refs) EXPECT_TRUE(paths.count(r)) << level.name << ": dangling reference " << r;

    const Json* counter = ComponentOf(root, "ParkingJamLevel");
    ASSERT_TRUE(counter);
    EXPECT_EQ((*counter)["totalVehicles"], level.cars.size());
    const Json* cars = Child(root, "Cars");
    ASSERT_TRUE(cars);
    ASSERT_EQ((*cars)["children"].size(), level.cars.size());
    for (const Json& car : (*cars)["children"]) {
      EXPECT_EQ(car["tag"], "Draggable");
      const Json* ms = ComponentOf(car, "MovementScript");
      ASSERT_TRUE(ms);
      int flags = (*ms)["forwardAlongPositiveX"].get<bool>() + (*ms)["forwardAlongNegativeX"].get<bool>() +
                  (*ms)["forwardAlongPositiveZ"].get<bool>() + (*ms)["forwardAlongNegativeZ"].get<bool>();
      EXPECT_EQ(flags, 1) << car["name"];
    }
    EXPECT_EQ(ComponentOf(root, "Tutorial") != nullptr, level.tutorial);
    EXPECT_EQ(level.granny.has_value(), Child(root, "Granny") != nullptr);
    if (level.granny) {
      EXPECT_EQ((*Child(root, "Granny"))["tag"], "granny");
    }
    const Json* gate = Child(root, "ExitGate");
    ASSERT_TRUE(gate);
    EXPECT_EQ((*gate)["tag"], "parking");
  }
  EXPECT_TRUE(levels[0].tutorial);
}

TEST(LevelExpander, CarsSitInTheirCellsFacingTheirNose) {
  std::string error;
  // 4 columns x 2 rows: a +X car in the top row's two left cells, a -Z van in the last column.
  auto level = game::ParseLevelLayout(Json::parse(R"({"grid": ["aA.b", "...B"]})"), "t", error);
  ASSERT_TRUE(level) << error;
  game::ParkGeometry g(*level);
  const float cell = game::ParkGeometry::kCell;
  EXPECT_FLOAT_EQ(g.halfWidth, 2 * cell);
  EXPECT_FLOAT_EQ(g.halfHeight, cell);
  eng::Vec3 a = g.CarCenter(level->cars[0]);
  EXPECT_FLOAT_EQ(a.x, -cell);  // between the cells at -1.5 and -0.5 cells
  EXPECT_FLOAT_EQ(a.z, cell / 2);
  EXPECT_FLOAT_EQ(game::ParkGeometry::Yaw(level->cars[0].heading), 90);
  eng::Vec3 b = g.CarCenter(level->cars[1]);
  EXPECT_FLOAT_EQ(b.x, 1.5f * cell);
  EXPECT_FLOAT_EQ(b.z, 0);
  EXPECT_FLOAT_EQ(game::ParkGeometry::Yaw(level->cars[1].heading), 180);

  // The road runs exactly where the cars' exit points go: 24 beyond each wall.
  Json root = game::ExpandLevel(*level);
  const Json* walls = Child(root, "Walls");
  ASSERT_TRUE(walls);
  float wallTop = (*Child(*walls, "WallTop"))["position"][2].get<float>();
  float wallRight = (*Child(*walls, "WallRight"))["position"][0].get<float>();
  auto wps = g.Waypoints();
  EXPECT_FLOAT_EQ(wps[0].z - wallTop, 24);
  EXPECT_FLOAT_EQ(wps[0].x - wallRight, 24);
  EXPECT_FLOAT_EQ(wps[2].x, -wps[0].x);
  EXPECT_GT(wps[3].z, wps[0].z);  // the road ends beyond the top road, past the gate
  // The gate stands on the last side of the road, before its end and past the top row, where
  // the last car that joins that side from the car park comes on.
  const Json* gate = Child(root, "ExitGate");
  EXPECT_FLOAT_EQ((*gate)["position"][0].get<float>(), wps[2].x);
  EXPECT_LT((*gate)["position"][2].get<float>(), wps[3].z);
  EXPECT_GT((*gate)["position"][2].get<float>(), wallTop + cell / 2);
}

TEST(LevelExpander, ABrokenLevelListIsNamed) {
  std::string dir = ::testing::TempDir() + "pj_levels_bad";
  std::string assets = dir + "/assets";
  eng::File::CreateDirectories(assets + "/levels/parkingjam");
  eng::File::WriteAllText(assets + "/levels/parkingjam/levels.json", R"({"levels": ["one.json", "two.json"]})");
  eng::File::WriteAllText(assets + "/levels/parkingjam/one.json", R"({"grid": ["aA"]})");
  eng::File::WriteAllText(assets + "/levels/parkingjam/two.json", R"({"grid": ["aA", "b"]})");
  std::string old = eng::Application::assetsPath();
  eng::Application::SetAssetsPath(assets);
  std::string error;
  auto levels = game::LoadLevelLayouts(error);
  eng::Application::SetAssetsPath(old);
  EXPECT_TRUE(levels.empty());
  EXPECT_NE(error.find("two.json: grid row 2 has 1 cells, the first row has 2"), std::string::npos) << error;
}

}  // namespace
