// The HUD's hit counter: shows the hurdle hits still forgiven (GameManager::Chance). A counted
// hit (Hit) makes it pulse and flash; while no hit is left its `warning` shows ("LAST HIT!")
// with a beep. It hides itself in a level that has no hurdle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Text;
}

namespace game {

class HitCounts : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<HitCounts>& t);
  eng::Ref<eng::Text> texts;
  /// Shown while the next hurdle hit loses the level (optional); its audio source beeps.
  eng::Ref<eng::GameObject> warning;
  float pulseSeconds = 0.8f;

  /// A hurdle hit was counted: `chanceLeft` hits are still forgiven (-1: that one lost it).
  void Hit(int chanceLeft);
  /// Seconds of pulse still to run (0 when calm).
  float pulsing() const { return pulse_; }

  void Update() override;

 private:
  void CheckLevelHasHurdles();
  float pulse_ = 0;
  bool checked_ = false;
};

}  // namespace game
