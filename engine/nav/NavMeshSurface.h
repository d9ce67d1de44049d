// A navigation mesh in a scene: named areas and axis-aligned rectangles set up in the scene
// file, built into a NavMesh when the object wakes; routes and nearest points are asked of
// the current surface.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace eng {

/// One walkable rectangle of a surface, at height `y`, in world coordinates.
struct NavRect {
  static constexpr bool kIsRecord = true;
  std::string area = "Walkable";
  Vec2 min, max;  ///< (x, z)
  float y = 0;
  static void Reflect(TypeBuilder<NavRect>& t);
};

class NavMeshSurface final : public Component {
 public:
  static void Reflect(TypeBuilder<NavMeshSurface>& t);
  /// Area names, registered in this order before the rectangles (so their numbers are fixed).
  std::vector<std::string> areas;
  std::vector<NavRect> rects;

  /// The mesh built from `areas` and `rects` (rebuilt by Build()).
  const NavMesh& mesh() const { return mesh_; }
  NavMesh& mesh() { return mesh_; }
  /// Rebuilds the mesh from the fields; a bad rectangle is logged with its index and skipped.
  void Build();

  /// The surface of the loaded scenes that woke first and is still active; none without one.
  static NavMeshSurface* Current();

  void Awake() override;

 private:
  NavMesh mesh_;
};


}  // namespace eng
