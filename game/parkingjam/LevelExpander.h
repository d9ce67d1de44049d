// Turns a level grid into the object tree of its level template: the car park's walls and
// edge triggers, the road with its waypoints and lane zones, the exit gate, the cars and
// obstacles (copies of the part templates in assets/prefabs/parkingjam), the pedestrian and
// the guided level's pointers. All sizes of the car park live here, in one place.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "game/parkingjam/LevelLayout.h"

namespace eng {
class GameObject;
}

namespace game {

struct ParkGeometry {
  // The car park is laid out in big cells so that it, and not the road around it, fills the
  // portrait screen: the road keeps its fixed distance from the walls (the cars' exit points
  // lie 24 units beyond them) while cells, cars and obstacles are scaled up together.
  static constexpr float kPartCell = 7;     // the cell the part templates (cars, obstacles) are made for
  static constexpr float kCell = 12;        // one grid cell, in world units
  static constexpr float kPartScale = kCell / kPartCell;  // scale of the parts placed in a cell
  static constexpr float kCarHeight = 3 * kPartScale;
  static constexpr float kWallInset = 3;    // wall line beyond the last cells
  static constexpr float kExitDistance = 24;  // road centre beyond the wall (the cars' exit points)
  static constexpr float kRoadWidth = 16;
  static constexpr float kRoadEnd = 30;     // the end of the road beyond the top road
  // The exit gate on the last side of the road, this far beyond the top wall: past every
  // place where a car from the car park joins that side, and in the camera's sight.
  static constexpr float kGateOffset = 12;
  // From the wall to the edge of the camera's sight: the side roads' inner edge, where a car
  // has left the car park. A strip of road beyond it would show the exit gate's post and arm
  // as a stub at the screen's edge and the road running on under the level bar.
  static constexpr float kRoadInSight = kExitDistance - kRoadWidth / 2;

  float halfWidth = 0, halfHeight = 0;  // the car park's cells
  explicit ParkGeometry(const LevelLayout& level)
      : halfWidth(level.cols * kCell / 2), halfHeight(level.rows * kCell / 2) {}
  /// World centre of a cell (column to the right, rows downwards from the top).
  eng::Vec3 CellCenter(int col, int row) const;
  /// World centre and yaw of a car.
  eng::Vec3 CarCenter(const LevelCar& car) const;
  static float Yaw(Heading h);
  /// The road's four waypoints, in driving order (+Z side, +X side, -Z side, -X side to the end).
  std::vector<eng::Vec3> Waypoints() const;
  float RoadX() const { return halfWidth + kWallInset + kExitDistance; }
  float RoadZ() const { return halfHeight + kWallInset + kExitDistance; }
  float GateZ() const { return halfHeight + kWallInset + kGateOffset; }
};

/// The level template's object tree, as a scene-file object (one root tagged "Level").
eng::Json ExpandLevel(const LevelLayout& level);

/// Reads the level list (assets/levels/parkingjam/levels.json) and each level, and registers
/// a stand-in for each level as the prefab "parkingjam/LevelNN". Returns the number of levels
/// registered; errors are logged with the file and what is wrong, and stop there.
int RegisterLevelTemplates(std::string* error = nullptr);

/// The template to play for an entry of the level list: a level's stand-in is expanded into
/// its full template the first time (logged and nothing on failure); any other object is
/// its own template.
eng::GameObject* LevelTemplate(eng::GameObject* entry);

/// Parses every level of the list (no engine needed); used by the tests and tools.
std::vector<LevelLayout> LoadLevelLayouts(std::string& error);

}  // namespace game
