// A modelled mesh as data: which of the modelling kit's shapes and its few numbers. A mesh
// renderer with a shape draws the kit's mesh instead of a primitive; equal shapes share one
// built mesh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ReflectFwd.h"
#include "engine/media/ModelKit.h"

namespace eng {

/// None: the renderer's primitive. Loft: `side` and `plan` lofted, edges rounded by `bevel`.
/// Box: `size` with edges rounded by `bevel`. Ring: a tyre or hub about X (`radius`,
/// `inner`, `width`, `bevel` at the outer edges). Rim: a wheel rim about X (`radius`,
/// `width`, `spokes`; 0 spokes: a disc).
enum class ModelKind { None, Loft, Box, Ring, Rim };

struct ModelShape {
  static constexpr bool kIsRecord = true;
  ModelKind kind = ModelKind::None;
  /// Loft: side profile stations [z, bottom, top] from rear to front.
  std::vector<Vec3> side;
  /// Loft: plan stations [z, half width] from rear to front.
  std::vector<Vec2> plan;
  float bevel = 0.05f;
  /// Loft: share of the half width the top loses (sides leaning in).
  float tumble = 0.0f;
  /// Box: full size.
  Vec3 size{1, 1, 1};
  /// Ring and Rim: outer radius, inner radius (Ring), width along X.
  float radius = 0.35f;
  float inner = 0.2f;
  float width = 0.25f;
  int spokes = 0;
  /// Ring and Rim: steps around the axis.
  int segments = 16;
  /// Loft and Box: points on each rounded edge, 1 (a plain chamfer) to 8; 0: the kit's
  /// choice (3 on a loft, 2 on a box). Small parts look the same with fewer.
  int arcs = 0;

  bool operator==(const ModelShape&) const = default;
  /// Empty when the numbers make a shape; else what is wrong with them.
  std::string Problem() const;
  /// The kit's mesh for these numbers (empty for None or numbers with a problem).
  ModelMesh Build() const;
  static void Reflect(TypeBuilder<ModelShape>& t);
};

/// Built meshes by id, shared by every renderer of the same shape; ids start at 1.
class ModelLibrary {
 public:
  /// The id of the shape's mesh, built on first use; 0 for None or a shape with a problem.
  static std::uint32_t Id(const ModelShape& shape);
  /// The mesh of an id from Id(), else nullptr. Meshes never change once built.
  static const ModelMesh* Get(std::uint32_t id);
};

}  // namespace eng
