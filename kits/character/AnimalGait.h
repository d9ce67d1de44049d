// The animal's legs move with its stride: a four-beat walk when slow, a trot on diagonal
// pairs at a walk key's pace, a gallop at a run; each leg plants its hoof and pushes back,
// then lifts (its knee bending) and swings forward; in the air the front legs fold and the
// hind legs stretch back. The legs come to rest when it stands.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Transform;
}

namespace kits {

class AnimalGait final : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<AnimalGait>& t);

  /// Front left, front right, back left, back right (any that are missing are skipped),
  /// turned about X at the shoulder and hip.
  std::vector<eng::Ref<eng::Transform>> legs;
  /// The lower legs in the same order, turned about X at the knee and hock (optional).
  std::vector<eng::Ref<eng::Transform>> knees;
  float stride = 1.6f;     // metres per full step cycle
  float swing = 28.0f;     // degrees each way at a run
  float kneeBend = 55.0f;  // degrees a knee bends as its leg swings forward at a run
  float bob = 0.04f;       // metres the body rises at each step, on `body`
  eng::Ref<eng::Transform> body;

  enum class Gait { Stand, Walk, Trot, Gallop, Air };
  /// The gait of the last update.
  Gait gait() const { return gait_; }

  void Update() override;

 private:
  float phase_ = 0;   // 0..1 through the step cycle
  float amount_ = 0;  // 0 standing .. 1 full swing
  float trot_ = 0;    // 0 walk .. 1 trot .. 2 gallop, eased
  float air_ = 0;     // 0 on the ground .. 1 tucked for a jump
  float bodyY_ = 0;
  bool haveBody_ = false;
  Gait gait_ = Gait::Stand;
};

}  // namespace kits
