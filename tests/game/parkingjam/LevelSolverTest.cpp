// The shipped levels parse, and every one of them can be emptied; the order found is printed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/parkingjam/LevelLayout.h"
#include "game/parkingjam/LevelSolver.h"

namespace {

std::string AssetsDir() {
  const char* env = std::getenv("GAME_ASSETS_DIR");
  return env ? env : "assets";
}

eng::Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return eng::Json::parse(ss.str());
}

game::LevelLayout Parse(const std::string& text) {
  std::string error;
  auto level = game::ParseLevelLayout(eng::Json::parse(text), "test", error);
  EXPECT_TRUE(level) << error;
  return level ? *level : game::LevelLayout{};
}

std::string ParseError(const std::string& text) {
  std::string error;
  auto level = game::ParseLevelLayout(eng::Json::parse(text), "bad.json", error);
  EXPECT_FALSE(level);
  return error;
}

TEST(LevelSolver, EveryShippedLevelCanBeEmptied) {
  std::string dir = AssetsDir() + "/levels/parkingjam/";
  eng::Json index = ReadJson(dir + "levels.json");
  ASSERT_GE(index["levels"].size(), 20u);
  for (const auto& file : index["levels"]) {
    std::string error;
    auto level = game::ParseLevelLayout(ReadJson(dir + file.get<std::string>()), file.get<std::string>(), error);
    EXPECT_TRUE(level) << error;
    if (!level) continue;
    auto result = game::SolveLevel(*level);
    EXPECT_TRUE(result.solved) << file << ": " << result.Describe(*level);
    EXPECT_EQ(result.order.size(), level->cars.size());
    std::printf("%s (%zu cars): %s\n", level->name.c_str(), level->cars.size(), result.Describe(*level).c_str());
  }
}

TEST(LevelSolver, ReadsCarsFromTheGrid) {
  auto L = Parse(R"({"grid": ["aA.", "..B", "#.b"]})");
  ASSERT_EQ(L.cars.size(), 2u);
  EXPECT_EQ(L.cars[0].heading, game::Heading::PosX);
  EXPECT_EQ(L.cars[0].length, 2);
  EXPECT_EQ(L.cars[1].heading, game::Heading::PosZ);
  EXPECT_EQ(L.cars[1].name, "Car_b");
  EXPECT_EQ(L.At(0, 2), -2);
  EXPECT_EQ(L.At(2, 2), 1);
  EXPECT_EQ(L.At(1, 1), -1);
}

TEST(LevelSolver, BlockedBothWaysUntilTheBlockerLeaves) {
  // b (vertical) blocks a's way forward; a wall of cars and an obstacle block the rest.
  auto L = Parse(R"({"grid": ["#aA.B", "..c.b", "..C.."]})");
  std::vector<bool> gone(L.cars.size(), false);
  EXPECT_FALSE(game::WayIsClear(L, 0, true, gone));   // a forward: b in the way
  EXPECT_FALSE(game::WayIsClear(L, 0, false, gone));  // a backward: the obstacle
  gone[1] = true;
  EXPECT_TRUE(game::WayIsClear(L, 0, true, gone));
  auto result = game::SolveLevel(L);
  EXPECT_TRUE(result.solved);
  EXPECT_EQ(result.Describe(L), "Car_b forward, Car_a forward, Car_c forward");
}

TEST(LevelSolver, ReportsAStuckLevel) {
  // Two cars face each other head on, each walled in behind by an obstacle.
  auto L = Parse(R"({"grid": ["#aABb#"]})");
  auto result = game::SolveLevel(L);
  EXPECT_FALSE(result.solved);
  EXPECT_EQ(result.stuck.size(), 2u);
  EXPECT_NE(result.Describe(L).find("stuck: Car_a, Car_b"), std::string::npos);
}

TEST(LevelSolver, BadGridsAreNamed) {
  EXPECT_EQ(ParseError(R"({"grid": ["aa."]})"), "bad.json: car 'a' needs exactly one capital letter for its nose");
  EXPECT_EQ(ParseError(R"({"grid": ["aAa"]})"), "bad.json: car 'a': its capital letter must be at one end");
  EXPECT_EQ(ParseError(R"({"grid": ["aA.", "a.."]})"), "bad.json: car 'a' must lie in one row or one column");
  EXPECT_EQ(ParseError(R"({"grid": ["aA.", ".."]})"), "bad.json: grid row 2 has 2 cells, the first row has 3");
  EXPECT_EQ(ParseError(R"({"grid": ["aA.", "..%"]})"), "bad.json: unknown cell '%' at row 2, column 3");
  EXPECT_EQ(ParseError(R"({"grid": ["aA..", "..bB"], "tutorial": true})"),
            "bad.json: the guided level must have exactly three cars (a, b, c)");
  EXPECT_EQ(ParseError(R"({"grid": ["aA.."], "granny": {"side": "up"}})"),
            "bad.json: granny 'side' must be one of +X, -X, +Z, -Z");
  EXPECT_EQ(ParseError(R"({"grid": ["...."]})"), "bad.json: a level needs at least one car");
}

}  // namespace
