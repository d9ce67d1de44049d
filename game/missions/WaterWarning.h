// The warning at the water's edge: while a level is driven, a vehicle on the ground that has
// open water `nearMetres` in front of it, or would be in it within `lookAhead` seconds at its
// speed, shows `warning` with "WATER AHEAD! TURN AWAY" and a beep each second; an aeroplane
// over the sea (or a lake) that would meet it within `seaSeconds` at its rate of descent, or
// skims it lower than `seaHeight`, shows "PULL UP! THE SEA IS CLOSE". Water under a bridge, a
// deck or a pier is no open water, so crossing a footbridge or landing on a carrier is not
// warned. The water itself still ends the level (WaterTrigger).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {
class AudioSource;
class Text;
class Transform;
}  // namespace eng

namespace game {

class WaterWarning : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<WaterWarning>& t);
  eng::Ref<eng::GameObject> warning;
  eng::Ref<eng::Text> text;
  eng::Ref<eng::AudioSource> beep;
  /// Ground vehicles: warned this close to the water's edge, or this many seconds from it.
  float nearMetres = 3;
  float lookAhead = 1.5f;
  /// Aeroplanes: warned this many seconds from the water at their rate of descent, or
  /// below `seaHeight` metres over it.
  float seaSeconds = 3;
  float seaHeight = 5;

  std::string groundText = "WATER AHEAD! TURN AWAY";
  std::string airText = "PULL UP! THE SEA IS CLOSE";

  void Update() override;
  /// Whether the warning shows now.
  bool shown() const { return shown_; }

 private:
  bool Warn(const eng::Transform& vehicle, const eng::Vec3& velocity, bool flying) const;
  bool shown_ = false;
  float beepIn_ = 0;
  eng::Vec3 last_;
  bool haveLast_ = false;
  eng::Ref<eng::GameObject> lastVehicle_;
};

}  // namespace game
