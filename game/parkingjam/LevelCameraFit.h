// Frames the level under the top-down camera: the main camera is moved over the middle of
// the given area and its view widened until the whole car park, road and gate are in sight.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LevelCameraFit : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<LevelCameraFit>& t);
  float minX = -50, maxX = 50, minZ = -50, maxZ = 50;
  /// Height of the camera above the ground.
  float height = 150;
  /// Shares of the screen's height kept clear at the top and bottom (the bars over the view).
  float topReserve = 0, bottomReserve = 0;

  void Start() override;
};

}  // namespace game
