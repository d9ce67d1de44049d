// Keeps its object on the vehicle the player drives now: the level's active entry of its
// LevelManager (the next one after each hand-over at a park point). The route line and the
// drop probe of the bonus spot ride on it, whichever vehicle the player picked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class FollowActivePlayer : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<FollowActivePlayer>& t);
  /// Added to the vehicle's position (world axes).
  eng::Vec3 offset{};

  void Start() override;
  void LateUpdate() override;

 private:
  void Follow();
};

}  // namespace game
