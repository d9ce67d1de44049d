// The hilly ground of the side-view car scene, made from data: heights of the surface at
// even steps along X. On Awake it shapes the object's PolygonCollider2D into the outline
// (surface, then down to `bottom`) and builds the picture: earth under a grass strip.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace game {

class Car2dGround : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Car2dGround>& t);
  /// Surface heights (local Y) at x = 0, step, 2 step, ...; two or more.
  std::vector<float> heights;
  /// Distance along X between two heights; refused unless > 0.
  float step = 4;
  /// Local Y of the outline's bottom edge (below every height).
  float bottom = -12;
  float grassThickness = 0.35f;
  eng::Color grassColor{0.33f, 0.62f, 0.25f, 1};
  eng::Color earthColor{0.55f, 0.38f, 0.22f, 1};

  void Awake() override;
  /// Surface height (local Y) at a local X, between the data points; clamped at the ends.
  float HeightAt(float x) const;
  /// Local X of the last height.
  float length() const;
  /// The outline the collider gets (empty when the data is unusable).
  std::vector<eng::Vec2> Outline() const;

 private:
  void BuildPicture();
};

}  // namespace game
