// Creation parameters of a navigation mesh: how edges are joined and how far path ends may snap.
#pragma once

namespace eng {

struct NavMeshSettings {
  /// Two edges closer than this in X/Z (and overlapping by more than it) are one shared edge.
  float linkTolerance = 0.001f;
  /// Largest step in height across a shared edge; higher steps (a bridge over a road) stay apart.
  float linkHeightTolerance = 0.25f;
  /// How far (3D) the start or end of a path may lie off the mesh and still be snapped onto it.
  float snapDistance = 2.0f;
};

}  // namespace eng
