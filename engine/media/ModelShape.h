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
/// `width`, `spokes`; 0 spokes: a disc). Turned: `profile` turned about Y (`segments`).
/// Roof: on a `size` base, its ridge `ridge` of the length. Foliage: `lumps` lumpy balls
/// filling `size` (`seed` varies them). Facade: window panes `pane` every `bay` on the four
/// walls of a `size` box, and a door.
enum class ModelKind { None, Loft, Box, Ring, Rim, Turned, Roof, Foliage, Facade };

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
  /// Box, Roof, Foliage, Facade: full size.
  Vec3 size{1, 1, 1};
  /// Ring and Rim: outer radius, inner radius (Ring), width along X.
  float radius = 0.35f;
  float inner = 0.2f;
  float width = 0.25f;
  int spokes = 0;
  /// Ring, Rim and Turned: steps around the axis.
  int segments = 16;
  /// Loft and Box: points on each rounded edge, 1 (a plain chamfer) to 8; 0: the kit's
  /// choice (3 on a loft, 2 on a box). Small parts look the same with fewer.
  int arcs = 0;
  /// Turned: stations [height, radius] from bottom to top.
  std::vector<Vec2> profile;
  /// Roof: share of the length the ridge runs (1 gabled, less hipped, 0 a pyramid).
  float ridge = 1.0f;
  /// Foliage: how many balls, and a number that varies them.
  int lumps = 3;
  int seed = 0;
  /// Facade, in metres: a window's width and height, the spacing of windows and floors,
  /// how far panes stand out, and whether the +Z wall has a door.
  Vec2 pane{1.2f, 1.5f};
  Vec2 bay{3.0f, 3.2f};
  float proud = 0.05f;
  bool door = true;
  /// Box and Facade: the scale the object is drawn at (0: none). The mesh is then laid out
  /// in metres of `size` times `fit` and shrunk back, so rounded edges and windows keep
  /// their size on an object a level stretches (see ModelFit).
  Vec3 fit{0, 0, 0};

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
