// The route line: draws the road route from its object to a target as a line on the
// navigation mesh's "Road" area, refreshed every few frames; off the road it keeps showing
// the last route found.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class LineRenderer;
class NavMeshAgent;
class Transform;
}  // namespace eng

namespace game {

class DrawMapPath : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<DrawMapPath>& t);
  /// The route line that was created last.
  static inline eng::Ref<DrawMapPath> _instance;

  eng::Ref<eng::Transform> Target;
  eng::Ref<eng::LineRenderer> line;
  /// Holds the computed route (its path object).
  eng::Ref<eng::NavMeshAgent> agent;
  /// Frames between two refreshes.
  float waitTime = 2;
  float counter = 0;
  /// Bit mask of the navigation area "Road" (set at each refresh).
  int RoadArea = 0;
  /// Corners of the last route found, and their number.
  std::vector<eng::Vec3> aa;
  int totalPositions = 0;

  void Awake() override;
  void Update() override;

  /// Draws the route from `startTrans` to the target at once (not kept in `aa`).
  void SetDestinationAtFirst(eng::GameObject* startTrans);
  /// Makes this object its own target: the route empties at the next refresh.
  void ResetTarget();

 private:
  void Refresh();
  void Draw(const std::vector<eng::Vec3>& corners, int count);
};

}  // namespace game
