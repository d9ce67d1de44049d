// A car-park level as written in assets/levels/parkingjam: a grid of cells with cars,
// obstacles and options, read and checked before it is expanded into a level template.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace game {

/// One of the two axes of the car park and its sign: the way a car's nose points.
enum class Heading { PosX, NegX, PosZ, NegZ, None };

const char* HeadingName(Heading h);

struct LevelCar {
  std::string name;       // object name in the level ("Car_a", or "TCar1".. on the guided level)
  char letter = 0;        // the letter in the grid
  int col = 0, row = 0;   // the nose cell
  int length = 2;         // cells (2 = car, 3 = van)
  Heading heading = Heading::None;
  int colorIndex = 0;
  /// Cells the car covers (column, row), nose first.
  std::vector<std::pair<int, int>> Cells() const;
};

struct LevelObstacle {
  int col = 0, row = 0;
  /// Which way the obstacle leans away when bumped; None = no Hurdle data component.
  Heading lean = Heading::None;
};

/// The pedestrian walking back and forth across one side of the road.
struct LevelGranny {
  Heading side = Heading::NegZ;  // road side: +Z top, -Z bottom, +X right, -X left
  float along = 0;               // where she crosses, along the side from its middle
  float speed = 3;
};

struct LevelLayout {
  std::string name;   // "Level01"
  int number = 0;     // 1-based level number
  int cols = 0, rows = 0;
  float speed = 30;
  bool tutorial = false;
  std::vector<LevelCar> cars;
  std::vector<LevelObstacle> obstacles;
  std::optional<LevelGranny> granny;

  /// Cell occupant: -1 empty, -2 obstacle, else car index.
  int At(int col, int row) const;
};

/// Reads a level document; on failure returns nothing and sets `error` to a message that
/// names `label`, the row and column or key at fault.
std::optional<LevelLayout> ParseLevelLayout(const eng::Json& doc, const std::string& label, std::string& error);

/// The level document of a layout (what ParseLevelLayout reads back): each car by its
/// letter, capital at the nose; values equal to their defaults are left out.
eng::Json LevelLayoutToJson(const LevelLayout& level);

}  // namespace game
