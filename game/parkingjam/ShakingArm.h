// The driver's arm of a parked car: each time it is shown it shakes and hides again.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ShakingArm : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<ShakingArm>& t);
  void OnEnable() override;
  /// Hides the arm again (invoked by name 0.65 s after it was shown).
  void DisableObj();
};

}  // namespace game
