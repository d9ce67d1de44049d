// Loading a navigation mesh from JSON: a good file works, a bad one says where and what.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/nav/NavMeshLoader.h"

namespace eng {
namespace {

// Follows one document from text to finished mesh, then asks the mesh itself for areas, heights
// and a route, so that values which were parsed but not applied would show up. The extra "note"
// key must not cause an error.
TEST(NavMeshLoader, LoadsAreasPolygonsAndRects) {
  auto result = NavMeshLoader::FromText(R"({
    "areas": ["Road", {"name": "Grass", "cost": 4}],
    "polygons": [{"area": "Road", "points": [[0,0,0], [10,0,0], [10,0,10], [0,0,10]]}],
    "rects": [{"area": "Grass", "min": [10, 0], "max": [20, 10]},
              {"min": [20, 0], "max": [30, 10], "y": 0.2},
              {"area": "Road", "min": [0, 10], "max": [30, 20], "note": "ignored"}]
  })");
  ASSERT_TRUE(result.ok()) << result.error;
  const NavMesh& mesh = *result.mesh;
  // One polygon plus three rects: a rect becomes a polygon of its own.
  EXPECT_EQ(mesh.PolygonCount(), 4);
  // Listed areas count from 1 because index 0 is the built-in "Walkable".
  EXPECT_EQ(mesh.GetAreaFromName("Road"), 1);
  EXPECT_EQ(mesh.GetAreaFromName("Grass"), 2);
  EXPECT_FLOAT_EQ(mesh.GetAreaCost(2), 4);
  // Only the second rect lies under this point. It is at height 0.2, so the distance is 1.8 and
  // falls within the limit of 2.
  auto hit = mesh.SamplePosition({25, 2, 5}, 2, NavMesh::AllAreas);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->position.y, 0.2f);
  // That rect names no area, and so gets "Walkable".
  EXPECT_EQ(hit->area, mesh.GetAreaFromName("Walkable"));
  // The costly grass is avoided by the road to the north.
  NavMeshPath path = mesh.CalculatePath({5, 0, 5}, {25, 0.2f, 5}, NavMesh::AllAreas);
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Start, two bends and end. Straight through costs 5 + 10 * 4 + 5 = 50, while going round by
  // (10,10) and (20,10) costs about 7.1 + 10 + 7.1 = 24.2.
  EXPECT_EQ(path.corners.size(), 4u);

  // Without an "areas" list, names are registered as they appear; both JSON flavours work.
  nlohmann::json doc = {{"rects", {{{"area", "Dirt"}, {"min", {0, 0}}, {"max", {1, 1}}}}}};
  // This entry point takes a document that is already parsed, here an object whose "rects" array
  // holds a single rect.
  auto plain = NavMeshLoader::FromJson(doc);
  ASSERT_TRUE(plain.ok()) << plain.error;
  EXPECT_EQ(plain.mesh->GetAreaFromName("Dirt"), 1);
}

// Each row breaks one rule and expects the message to name the list and the index of the bad
// entry. An "areas" list, even an empty one, closes the set of names: the last row fails on
// "Road", although the same kind of rect loads when the list is left out.
TEST(NavMeshLoader, BadInputNamesTheProblem) {
  // A valid outline to splice into rows that test something else, so the area is the only thing
  // wrong there.
  const std::string square = R"([[0,0,0],[1,0,0],[1,0,1],[0,0,1]])";
  // The message is a fragment to search for, so the loader may put more text around it.
  struct Case {
    std::string json;
    std::string message;
  } cases[] = {
      {"{\"rects\": [", "not valid JSON"},
      {"[1, 2]", "expected a JSON object"},
      {R"({"areas": "Road"})", "'areas' must be a list"},
      {R"({"areas": ["Road", "Road"]})", "areas[1]: area 'Road' is listed twice"},
      {R"({"areas": [7]})", "areas[0]: expected a name"},
      {R"({"areas": [{"name": "Mud", "cost": 0.5}]})", "areas[0]: cost of 'Mud' must be at least 1"},
      {R"({"polygons": {"area": "Road"}})", "'polygons' must be a list"},
      {R"({"areas": ["Road"], "polygons": [{"area": "Road", "points": )" + square +
           R"(}, {"area": "Raod", "points": )" + square + "}]}",
       "polygons[1]: unknown area 'Raod'"},
      {R"({"polygons": [{"area": "Road"}]})", "polygons[0]: missing 'points'"},
      {R"({"polygons": [{"area": 3, "points": )" + square + "}]}", "polygons[0]: 'area' must be a name"},
      {R"({"polygons": [{"points": [[0,0,0],[1,0],[1,0,1]]}]})",
       "polygons[0]: point 1 must be [x, y, z]"},
      {R"({"polygons": [{"points": [[0,0,0],[1,0,"a"],[1,0,1]]}]})",
       "polygons[0]: point 1 must be [x, y, z]"},
      {R"({"polygons": [{"points": [[0,0,0],[4,0,0],[1,0,1],[0,0,4]]}]})",
       "polygons[0]: not convex at point 2"},
      {R"({"polygons": [{"points": [[0,0,0],[1,0,0]]}]})", "polygons[0]: needs at least 3 points"},
      {R"({"rects": [{"min": [0, 0], "max": [1, 1]}, {"min": [0], "max": [1, 1]}]})",
       "rects[1]: 'min' must be [x, z]"},
      {R"({"rects": [{"min": [0, 0]}]})", "rects[0]: 'max' must be [x, z]"},
      {R"({"rects": [{"min": [0, 0], "max": [1, 0]}]})",
       "rects[0]: 'max' must be greater than 'min' on both axes"},
      {R"({"rects": [{"min": [0, 0], "max": [1, 1], "y": "high"}]})", "rects[0]: 'y' must be a number"},
      {R"({"areas": [], "rects": [{"area": "Road", "min": [0, 0], "max": [1, 1]}]})",
       "rects[0]: unknown area 'Road'"},
  };
  for (const Case& c : cases) {
    // Adds the JSON to a failure's output, since the rows have no names.
    SCOPED_TRACE(c.json);
    NavMeshLoadResult result;
    // Broken JSON must come back as an error in the result, never as an exception. The assert
    // stops the test here because the result would not have been filled.
    ASSERT_NO_THROW(result = NavMeshLoader::FromText(c.json));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.message), std::string::npos) << "got: " << result.error;
  }
}

}  // namespace
}  // namespace eng
