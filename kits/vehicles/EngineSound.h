// The engine note of a drivable vehicle: loops the synthesised "vehicle_engine" clip on the
// object's AudioSource with a pitch and a volume that follow the vehicle's engine speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace kits {

class EngineSound : public eng::Component {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<EngineSound>& t);
  float idlePitch = 0.6f;  // at idle
  float topPitch = 1.9f;   // at the red line
  float idleVolume = 0.35f;
  float topVolume = 0.75f;

  /// Makes the "vehicle_engine" clip (once per run; the kit's registration calls it).
  static void AddClip();

  void Start() override;
  void Update() override;

 private:
  bool warned_ = false;
};

}  // namespace kits
