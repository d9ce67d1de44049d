// Draws a strip of points as a ribbon (a route line on the road).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/media/Renderer.h"

namespace eng {

class LineRenderer final : public Renderer {
 public:
  static void Reflect(TypeBuilder<LineRenderer>& t);
  /// The points, in world space or (useWorldSpace false) in the object's space.
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Grows with points at the origin or drops points from the end.
  void SetPositionCount(int count);
  /// An index outside 0..positionCount-1 logs an error and changes nothing.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& points) { positions = points; }
  /// The points in world space, as drawn.
  std::vector<Vec3> worldPositions() const;
  /// Visible line renderers of the loaded scenes.
  static std::vector<LineRenderer*> All();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void RendererKind() override {}
};

}  // namespace eng
