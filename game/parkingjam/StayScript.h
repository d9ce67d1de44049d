// A lane zone on the road just outside the car park: tells a car whether the road where it
// would join is occupied by another car.
#pragma once

#include "engine/core/Component.h"

namespace game {

class StayScript : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<StayScript>& t);
  /// A car tagged "Draggable" is inside the zone.
  bool stayFlag = false;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};

}  // namespace game
