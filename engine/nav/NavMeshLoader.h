// Reads a navigation mesh from JSON and says exactly what is wrong with bad input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/nav/NavMesh.h"

namespace eng {

struct NavMeshLoadResult {
  std::optional<NavMesh> mesh;  ///< set on success
  std::string error;            ///< set on failure, e.g. "polygons[2]: unknown area 'Rod'"
  bool ok() const { return mesh.has_value(); }
};

/// The JSON form:
///   {"areas": ["Road", {"name": "Grass", "cost": 3}],
///    "polygons": [{"area": "Road", "points": [[x, y, z], ...]}],
///    "rects": [{"area": "Road", "min": [x, z], "max": [x, z], "y": 0}]}
/// Every key is optional; unknown keys are ignored; a missing "area" means "Walkable", a
/// missing "y" means 0. When "areas" is given, polygons and rects may use only the areas
/// it lists (and "Walkable"); without it, areas are registered as they first appear.
/// Never throws: parse errors and library exceptions come back as `error`.
class NavMeshLoader {
 public:
  static NavMeshLoadResult FromText(std::string_view text, NavMeshSettings settings = {});
  static NavMeshLoadResult FromJson(const nlohmann::json& doc, NavMeshSettings settings = {});
  static NavMeshLoadResult FromJson(const nlohmann::ordered_json& doc,
                                    NavMeshSettings settings = {});
};

}  // namespace eng
