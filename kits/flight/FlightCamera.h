// The aeroplane's chase camera: follows the transform it is given (the flying object), from
// farther back and higher than a car's camera. It swings round behind the heading like the
// other follow cameras and then takes on a damped share of the aeroplane's climb or dive and
// of its bank, each held to a limit, so the view shows which way the aeroplane is going
// while the horizon stays in the picture: it never looks straight up or down.
//
// The horizon itself is the `Horizon` component on a child of the camera: a wide sea that
// stays under the camera at a fixed height, so past the edge of a level there is still a
// horizon to fly by.
#pragma once

#include "engine/core/Component.h"
#include "kits/vehicles/TargetCamera.h"

namespace kits {

class FlightCamera final : public TargetCamera {
 public:
  static void Reflect(eng::TypeBuilder<FlightCamera>& t);

  float pitchShare = 0.5f;    // share of the aeroplane's climb angle the view takes on
  float bankShare = 0.4f;     // share of its bank
  float maxTilt = 25.0f;      // degrees: the most the view is tilted up, down or over
  float tiltSharpness = 2.0f; // how fast the view follows the aeroplane's attitude (1/s)

  FlightCamera() {
    distance = 14.0f;
    height = 4.0f;
    pivotHeight = 1.0f;
    speedDistance = 0.06f;
    turnSharpness = 3.0f;
  }

  /// The share of climb and bank the view holds now, degrees.
  float viewPitch() const { return pitch_; }
  float viewBank() const { return bank_; }

  void LateUpdate() override;

 private:
  float pitch_ = 0;
  float bank_ = 0;
};

/// Keeps its object level under its parent (the camera), at `seaLevel` in the world.
class Horizon final : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Horizon>& t);
  float seaLevel = -1.5f;
  void LateUpdate() override;
};

}  // namespace kits
