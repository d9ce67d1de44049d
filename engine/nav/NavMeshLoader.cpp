/*
 * Turns a JSON document into a NavMesh, or into one error string that names the offending entry.
 * Text is parsed first and then takes the same route as a ready-made document: a Reader fills its
 * own mesh with areas, then polygons, then rects, and stops at the first problem. Areas have to
 * come first, because an "areas" list closes the set of names that the other two may use. The mesh
 * is handed out only after all three steps succeed, so a caller never sees a half-filled one.
 */
#include "engine/nav/NavMeshLoader.h"

#include <exception>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

namespace {

// Accepts only an array of exactly `count` numbers. After a false return `out` may already hold
// the leading values, so it must not be used.
template <class Json>
bool ReadNumbers(const Json& value, size_t count, float* out) {
  if (!value.is_array() || value.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].template get<float>();
  }
  return true;
}

// A present but empty name is passed on and refused later by Area(). Failure shows only in
// `error`, since the empty string returned with it looks the same as a name given empty.
template <class Json>
std::string AreaOf(const Json& item, std::string& error) {
  auto it = item.find("area");
  if (it == item.end()) return std::string(NavMesh::kWalkable);
  if (!it->is_string()) {
    error = "'area' must be a name";
    return {};
  }
  return it->template get<std::string>();
}

// Good for one Read(): the mesh is moved out at the end and declared_ is not reset. The template
// lets nlohmann's sorted and ordered documents share this code.
template <class Json>
class Reader {
 public:
  explicit Reader(NavMeshSettings settings) : mesh_(settings) {}

  NavMeshLoadResult Read(const Json& doc) {
    NavMeshLoadResult result;
    if (!doc.is_object()) {
      result.error = "navigation mesh: expected a JSON object";
      return result;
    }
    // Each step returns false only after Fail() has filled error_, and || keeps later steps from
    // running on a mesh that is already rejected.
    if (!ReadAreas(doc) || !ReadPolygons(doc) || !ReadRects(doc)) {
      result.error = std::move(error_);
      return result;
    }
    // This also marks success, as ok() looks only at whether the mesh is set.
    result.mesh = std::move(mesh_);
    return result;
  }

 private:
  // Returns false so that a reader can record the message and leave in one statement.
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // Resolves an area name of a polygon or rect; `where` is e.g. "polygons[2]". Returns -1
  // (with the error set) when the name is not allowed.
  int Area(const std::string& where, const std::string& name) {
    std::string problem;
    int area = mesh_.GetAreaFromName(name);
    if (name.empty()) {
      problem = "'area' is empty";
    } else if (area < 0 && declared_) {
      // With "areas": ["Road"], a misspelt "Rod" ends here instead of quietly becoming a new area.
      problem = "unknown area '" + name + "'";
    } else if (area < 0) {
      // Without an "areas" list the first use registers the name, and later entries find it
      // through the lookup above.
      area = mesh_.AddArea(name);
      if (area < 0)
        problem = "area '" + name + "' does not fit (at most " +
                  std::to_string(NavMesh::kMaxAreas) + " areas)";
    }
    if (!problem.empty()) {
      Fail(where + ": " + problem);
      return -1;
    }
    return area;
  }

  bool ReadAreas(const Json& doc) {
    auto it = doc.find("areas");
    if (it == doc.end()) return true;
    if (!it->is_array()) return Fail("'areas' must be a list");
    // Set before the loop, so an empty list also counts as declared and closes the set of names.
    declared_ = true;
    // Holds only names from this list, so a single "Walkable" entry, for instance to give it a
    // cost, is not taken for a duplicate.
    std::set<std::string> seen;
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& entry = (*it)[i];
      const std::string where = "areas[" + std::to_string(i) + "]";
      std::string name;
      float cost = 1;
      if (entry.is_string()) {
        name = entry.template get<std::string>();
      } else if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
        name = entry["name"].template get<std::string>();
        if (entry.contains("cost")) {
          if (!entry["cost"].is_number()) return Fail(where + ": 'cost' must be a number");
          cost = entry["cost"].template get<float>();
        }
      } else {
        return Fail(where + ": expected a name or {\"name\": ..., \"cost\": ...}");
      }
      if (name.empty()) return Fail(where + ": the area name is empty");
      if (!seen.insert(name).second) return Fail(where + ": area '" + name + "' is listed twice");
      int area = mesh_.AddArea(name);
      if (area < 0)
        return Fail(where + ": too many areas (at most " + std::to_string(NavMesh::kMaxAreas) +
                    ", \"Walkable\" included)");
      if (!mesh_.SetAreaCost(area, cost))
        return Fail(where + ": cost of '" + name + "' must be at least 1, got " +
                    std::to_string(cost));
    }
    return true;
  }

  bool ReadPolygons(const Json& doc) {
    auto it = doc.find("polygons");
    if (it == doc.end()) return true;
    if (!it->is_array()) return Fail("'polygons' must be a list");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& item = (*it)[i];
      const std::string where = "polygons[" + std::to_string(i) + "]";
      if (!item.is_object()) return Fail(where + ": expected an object");
      std::string problem;
      std::string name = AreaOf(item, problem);
      if (!problem.empty()) return Fail(where + ": " + problem);
      // The name is checked or registered before AddPolygon, which is given the name and not this
      // index. Area() has already set the error when it returns -1.
      int area = Area(where, name);
      if (area < 0) return false;
      auto points = item.find("points");
      if (points == item.end()) return Fail(where + ": missing 'points'");
      if (!points->is_array()) return Fail(where + ": 'points' must be a list of [x, y, z]");
      // Only the form of each point is checked here. Whether the points make an acceptable polygon
      // is left to AddPolygon, which explains a refusal in `problem`.
      std::vector<Vec3> pts;
      for (size_t k = 0; k < points->size(); ++k) {
        float xyz[3];
        if (!ReadNumbers((*points)[k], 3, xyz))
          return Fail(where + ": point " + std::to_string(k) + " must be [x, y, z]");
        pts.push_back({xyz[0], xyz[1], xyz[2]});
      }
      if (mesh_.AddPolygon(pts, name, &problem) < 0) return Fail(where + ": " + problem);
    }
    return true;
  }

  bool ReadRects(const Json& doc) {
    auto it = doc.find("rects");
    if (it == doc.end()) return true;
    if (!it->is_array()) return Fail("'rects' must be a list");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& item = (*it)[i];
      const std::string where = "rects[" + std::to_string(i) + "]";
      if (!item.is_object()) return Fail(where + ": expected an object");
      std::string problem;
      std::string name = AreaOf(item, problem);
      if (!problem.empty()) return Fail(where + ": " + problem);
      if (Area(where, name) < 0) return false;
      float mn[2], mx[2], y = 0;
      if (!item.contains("min") || !ReadNumbers(item["min"], 2, mn))
        return Fail(where + ": 'min' must be [x, z]");
      if (!item.contains("max") || !ReadNumbers(item["max"], 2, mx))
        return Fail(where + ": 'max' must be [x, z]");
      if (item.contains("y")) {
        if (!item["y"].is_number()) return Fail(where + ": 'y' must be a number");
        y = item["y"].template get<float>();
      }
      // Written as !(a > b) so that a NaN, which a document built in code can hold, is refused
      // along with equal or swapped corners: min [0, 0] with max [4, 0] fails on z.
      if (!(mx[0] > mn[0]) || !(mx[1] > mn[1]))
        return Fail(where + ": 'max' must be greater than 'min' on both axes");
      if (mesh_.AddRect(mn[0], mn[1], mx[0], mx[1], name, y, &problem) < 0)
        return Fail(where + ": " + problem);
    }
    return true;
  }

  NavMesh mesh_;
  std::string error_;
  // True once an "areas" list was found; Area() then stops registering new names.
  bool declared_ = false;
};

// Catches what the checks in Reader leave open, such as an exception from the JSON library, and
// turns it into an error result for all three entry points.
template <class Json>
NavMeshLoadResult Load(const Json& doc, NavMeshSettings settings) {
  try {
    return Reader<Json>(settings).Read(doc);
  } catch (const std::exception& e) {
    NavMeshLoadResult result;
    result.error = std::string("navigation mesh: ") + e.what();
    return result;
  }
}

}  // namespace

NavMeshLoadResult NavMeshLoader::FromText(std::string_view text, NavMeshSettings settings) {
  nlohmann::ordered_json doc;
  try {
    // Parsing has its own try so that a syntax error is reported as invalid JSON, apart from
    // problems in a well-formed document.
    doc = nlohmann::ordered_json::parse(text);
  } catch (const std::exception& e) {
    NavMeshLoadResult result;
    result.error = std::string("navigation mesh: not valid JSON: ") + e.what();
    return result;
  }
  return Load(doc, settings);
}

NavMeshLoadResult NavMeshLoader::FromJson(const nlohmann::json& doc, NavMeshSettings settings) {
  return Load(doc, settings);
}

NavMeshLoadResult NavMeshLoader::FromJson(const nlohmann::ordered_json& doc,
                                          NavMeshSettings settings) {
  return Load(doc, settings);
}

}  // namespace eng
