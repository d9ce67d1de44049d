// Draws one of the built-in primitive meshes, or a mesh of the modelling kit (`model`), with
// its materials at its object's pose; models are hierarchies of such parts.
#pragma once

#include "engine/core/Math.h"
#include "engine/media/ModelShape.h"
#include "engine/media/Renderer.h"

namespace eng {

/// Unit primitives: cube 1x1x1, sphere diameter 1, cylinder and capsule 2 high and 1 wide
/// (along Y), plane 10x10 on XZ facing +Y, quad 1x1 on XY facing -Z.
enum class PrimitiveMesh { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

class MeshRenderer final : public Renderer {
 public:
  static void Reflect(TypeBuilder<MeshRenderer>& t);
  PrimitiveMesh mesh = PrimitiveMesh::Cube;

  /// The kit's shape drawn in place of `mesh` (kind None: the primitive).
  const ModelShape& model() const { return model_; }
  /// Refuses (false, nothing changed) a shape whose numbers make none.
  bool SetModel(const ModelShape& shape);
  /// The library id of the shape's mesh, 0 when the primitive is drawn.
  std::uint32_t modelId() const;

  /// Local to world matrix of the object (what the mesh is drawn with).
  Mat4 worldMatrix() const;
  /// Visible mesh renderers of the loaded scenes, in the order they were shown.
  static std::vector<MeshRenderer*> All();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void RendererKind() override {}
  ModelShape model_;
  mutable std::uint32_t modelId_ = 0;
  mutable bool modelIdKnown_ = false;
};

}  // namespace eng
