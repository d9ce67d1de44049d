// Vertex and index data of the built-in unit primitives (cube, sphere, cylinder, capsule, ...).
#pragma once

#include "engine/core/Math.h"
#include "engine/media/ModelKit.h"
#include "engine/render/RenderList.h"

#include <cstdint>
#include <vector>

namespace eng {

struct PrimitiveMesh {
  /// The modelling kit's vertex: the renderer uploads primitives and kit meshes alike.
  using Vertex = ModelMesh::Vertex;
  std::vector<Vertex> vertices;
  /// Triangles; seen from outside (against the normal) each one turns clockwise on
  /// screen, because world and view space are left-handed (so GL front face is CW).
  std::vector<std::uint16_t> indices;

  static PrimitiveMesh Build(DrawPrimitive kind);
  /// Half size of the primitive's local bounding box.
  static Vec3 HalfExtents(DrawPrimitive kind);
};

}  // namespace eng
