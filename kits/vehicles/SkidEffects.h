// What a car's wheels and exhaust leave behind. While wheels slide at speed (a handbrake turn,
// a corner taken too fast, wheelspin) the dust and tyre-smoke particle systems emit, the skid
// sound loops, louder the more wheels slide, and each sliding wheel draws a dark mark on the
// ground; the exhaust puffs more with the engine's speed. The marks and the exhaust are
// effects: a run that draws none (headless, the low graphics preset) makes neither.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/media/LineRenderer.h"
#include "engine/media/ParticleSystem.h"

namespace eng {
class AudioSource;
}  // namespace eng

namespace kits {

class SkidEffects : public eng::Component {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<SkidEffects>& t);

  std::vector<eng::Ref<eng::ParticleSystem>> dust;
  eng::Ref<eng::AudioSource> skidSound;
  float minSpeed = 3;  // m/s: below it a sliding wheel makes neither dust nor sound

  /// Marks kept on the ground at once; the oldest goes first.
  static constexpr int kMaxMarks = 24;
  /// Points of one mark before a new one starts (a long slide is several marks).
  static constexpr int kMarkPoints = 60;

  bool sliding() const { return sliding_; }
  /// The marks on the ground now, oldest first.
  const std::deque<eng::Ref<eng::LineRenderer>>& marks() const { return marks_; }
  const eng::ParticleSystem* exhaust() const { return exhaust_.Get(); }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Set(bool on, int wheels);
  void Mark(int wheel, bool sliding, eng::Vec3 contact);
  void MakeExhaust();

  bool sliding_ = false;
  bool warned_ = false;
  std::vector<eng::Ref<eng::LineRenderer>> open_;  // the mark each wheel draws now
  std::deque<eng::Ref<eng::LineRenderer>> marks_;
  eng::Ref<eng::ParticleSystem> exhaust_;
};

}  // namespace kits
