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

// The level list is the table of the curve: each entry's figures are measured again here,
// every level can be emptied (no car that can never leave), and the curve climbs as planned.
TEST(LevelSolver, TheShippedCurveIsWhatItsTableSays) {
  constexpr int kMaxDrop = 1;  // depth may fall by at most this much, except at a breather
  std::string dir = AssetsDir() + "/levels/parkingjam/";
  eng::Json index = ReadJson(dir + "levels.json");
  const auto& list = index["levels"];
  ASSERT_GE(list.size(), 120u);
  int previous = 0, sinceBreather = 0, number = 0;
  for (const auto& entry : list) {
    ++number;
    std::string file = entry["file"].get<std::string>();
    std::string error;
    auto level = game::ParseLevelLayout(ReadJson(dir + file), file, error);
    ASSERT_TRUE(level) << error;
    auto d = game::MeasureLevel(*level);
    auto solution = game::SolveLevel(*level);
    EXPECT_TRUE(d.solved && solution.solved) << file << ": " << solution.Describe(*level);
    EXPECT_EQ(solution.order.size(), level->cars.size()) << file;
    EXPECT_EQ(entry["depth"], d.depth) << file;
    EXPECT_EQ(entry["free"], d.freeAtStart) << file;
    EXPECT_EQ(entry["backOnly"], d.backOnly) << file;
    EXPECT_EQ(entry["traps"], d.traps) << file;
    EXPECT_EQ(entry["swipes"], d.swipes) << file;
    const bool breather = entry.value("breather", false);
    if (number <= 3) { EXPECT_LE(d.depth, 2) << file << ": the first levels teach"; }
    if (number > static_cast<int>(list.size()) - 20) { EXPECT_GE(d.depth, 8) << file << ": the last twenty are deep"; }
    if (!breather && number > 1) { EXPECT_GE(d.depth, previous - kMaxDrop) << file << ": the curve drops"; }
    sinceBreather = breather ? 0 : sinceBreather + 1;
    if (number > 10) { EXPECT_LE(sinceBreather, 6) << file << ": no breather for too long"; }
    previous = d.depth;
  }
}

TEST(LevelSolver, MeasuresWavesTrapsAndCarsThatMustBackOut) {
  // a (+X) is free backwards only, b (+Z) stands in its way; c (-X) drives off to the left.
  auto L = Parse(R"({"grid": ["aA.B.", "...b.", "..Cc#"]})");
  auto d = game::MeasureLevel(L);
  EXPECT_TRUE(d.solved);
  EXPECT_EQ(d.depth, 1);
  EXPECT_EQ(d.freeAtStart, 3);
  EXPECT_EQ(d.backOnly, 1);
  EXPECT_EQ(d.swipes, 3);
  EXPECT_EQ(d.traps, 0);  // the car tried first is b (nose on the edge): free
  EXPECT_EQ(d.wave, (std::vector<int>{1, 1, 1}));

  // a looks nearest the edge but b is in its way and an obstacle behind it; b must back out.
  auto trap = Parse(R"({"grid": ["#aABb"]})");
  std::vector<bool> none(2, false);
  EXPECT_EQ(game::FirstCarTried(trap, none), 0);
  auto dt = game::MeasureLevel(trap);
  EXPECT_TRUE(dt.solved);
  EXPECT_EQ(dt.depth, 2);
  EXPECT_EQ(dt.freeAtStart, 1);
  EXPECT_EQ(dt.backOnly, 1);
  EXPECT_EQ(dt.traps, 1);
  EXPECT_EQ(dt.wave, (std::vector<int>{2, 1}));

  // Stuck cars have no wave and the level is not solved.
  auto stuck = game::MeasureLevel(Parse(R"({"grid": ["#aABb#"]})"));
  EXPECT_FALSE(stuck.solved);
  EXPECT_EQ(stuck.wave, (std::vector<int>{0, 0}));
  EXPECT_EQ(stuck.swipes, 0);
}

TEST(LevelSolver, ALayoutWritesBackToTheSameLevel) {
  auto L = Parse(R"({"name": "L", "grid": ["aA.B<", "...b.", "ccC.#"], "granny": {"side": "-Z", "along": 4, "speed": 2}})");
  std::string error;
  auto again = game::ParseLevelLayout(game::LevelLayoutToJson(L), "again", error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(game::LevelLayoutToJson(*again), game::LevelLayoutToJson(L));
  ASSERT_EQ(again->cars.size(), 3u);
  EXPECT_EQ(again->cars[2].length, 3);
  EXPECT_EQ(again->obstacles.size(), 2u);
  ASSERT_TRUE(again->granny);
  EXPECT_EQ(again->granny->along, 4);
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
