// Dust and the tyre squeal of a car whose wheels slide (a handbrake turn, a corner taken too
// fast, wheelspin): the dust particle systems emit and the skid sound loops while at least one
// wheel slides at speed, louder the more wheels slide.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class AudioSource;
class ParticleSystem;
}  // namespace eng

namespace kits {

class SkidEffects : public eng::Component {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<SkidEffects>& t);

  std::vector<eng::Ref<eng::ParticleSystem>> dust;
  eng::Ref<eng::AudioSource> skidSound;
  float minSpeed = 3;  // m/s: below it a sliding wheel makes neither dust nor sound

  bool sliding() const { return sliding_; }

  void Update() override;
  void OnDisable() override;

 private:
  void Set(bool on, int wheels);
  bool sliding_ = false;
  bool warned_ = false;
};

}  // namespace kits
