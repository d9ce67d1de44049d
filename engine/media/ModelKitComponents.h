// Components that place the modelling kit's meshes in a level: fitting them to a scale the
// level gives an object, and giving a prefab placed many times a mix of looks.
#pragma once

#include "engine/core/Component.h"

namespace eng {

/// Fits the kit boxes and facades of its object and its children to the scale they are
/// drawn at (ModelShape::fit), so a building a level stretches to 20 by 9 metres keeps
/// windows of a window's size and edges rounded by centimetres, not by a share of a wall.
class ModelFit final : public Component {
 public:
  static void Reflect(TypeBuilder<ModelFit>& t);
  /// Boxes too (false: facades only). A fitted shape is one mesh per scale, drawn on its
  /// own; boxes left in the unit shape share one mesh, and one draw, with every copy.
  bool boxes = true;
  /// The children's shapes too (false: this object's own).
  bool children = true;
  void Awake() override;
  void Start() override;

 private:
  void Fit();
};

/// Shows one of its object's children, picked by where the object stands (the same place
/// always makes the same pick), turned about Y and sized by `spread` either way by the same
/// pick: one prefab placed a hundred times along a road gives a mix of trees.
class ModelVariant final : public Component {
 public:
  static void Reflect(TypeBuilder<ModelVariant>& t);
  float spread = 0.15f;  // share the size may differ either way, 0..0.5
  bool turn = true;      // turned about Y by the pick
  /// The child shown (-1 before the pick).
  int picked() const { return picked_; }
  void Awake() override;

 private:
  int picked_ = -1;
};

}  // namespace eng
