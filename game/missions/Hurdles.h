// A hazard on the road: the first hits are forgiven (GameManager::Chance), the next one
// loses the level. It stays solid. One crash is one hit: a contact counts anew only once the
// player has been clear of this hurdle for `clearSeconds`, so a car held against it or
// bouncing back into it pays once, and no hurdle counts within `clearSeconds` of the last
// counted hit of the level (a car that knocks two barriers of a row at once pays once).
// A hurdle with a loose body gives way: the hit knocks it ahead and over, and once toppled it
// is debris that stays solid but counts no more. A counted hit tells the HUD (its counter pulses, the last forgiven hit is announced) and
// shakes the camera.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Hurdles : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Hurdles>& t);
  float clearSeconds = 1.0f;

  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnCollisionStay(const eng::Collision& collision) override;
  void OnCollisionExit(const eng::Collision& collision) override;

 private:
  /// A hurdle with a loose body knocked over (its up axis below 60 degrees from vertical).
  bool Toppled() const;
  void GiveWay(const eng::Collision& collision);
  bool touched_ = false;
  float lastTouch_ = 0;  // scaled time of the player's last contact with this hurdle
};

}  // namespace game
