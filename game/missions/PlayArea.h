// Keeps a level from going on for ever once the player's vehicle has left it: outside the
// level's ground (the box round its colliders and the scene's shared ground, `margin` metres
// wider) for `graceSeconds`, or fallen `fallDepth` metres below it, the level is lost for
// leaving the area (LossReason::OutOfBounds). While outside, `warning` shows ("TURN BACK!").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"

namespace game {

class PlayArea : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<PlayArea>& t);
  float margin = 10;
  float fallDepth = 4;
  float graceSeconds = 3;
  eng::Ref<eng::GameObject> warning;

  void Update() override;
  /// The area of the level being played (valid once the level has started).
  const eng::Bounds& area() const { return area_; }
  bool measured() const { return measured_; }

 private:
  void Measure();
  eng::Bounds area_;
  bool measured_ = false;
  float outside_ = 0;
};

}  // namespace game
