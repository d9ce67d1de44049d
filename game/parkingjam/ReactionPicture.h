// A picture that pops up over a car for a moment (an angry or happy face, the driver's fist,
// the spark of a bump): each time it is shown it grows in, faces the camera, and hides again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace game {

class ReactionPicture : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<ReactionPicture>& t);
  /// Which reaction it shows: "angry", "happy", "fist" or "spark".
  std::string reaction;
  /// Seconds the picture stays up, and of its growing in.
  float showSeconds = 1.2f;
  float popSeconds = 0.18f;
  /// Stays where it popped up while its car drives on (its place over the car is kept for
  /// the next time).
  bool stayPut = false;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  /// Shows the reaction pictures under `object` (inactive ones too), from the start.
  static void ShowAll(eng::GameObject* object);
  /// Plays the object's particle puff and pops up the reaction pictures under it.
  static void PlayReaction(eng::GameObject* object);
  /// Shows the pictures of `reaction` under `car`, from the start; at `at` (world) if given.
  static void Show(eng::GameObject* car, const std::string& reaction, const eng::Vec3* at = nullptr);

 private:
  float age_ = 0;
  eng::Vec3 size_{1, 1, 1};
  eng::Vec3 home_;    // its place over the car
  eng::Vec3 pinned_;  // where it popped up, while it stays put
};

}  // namespace game
