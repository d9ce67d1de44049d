// The animal's legs swing with its stride: diagonal pairs move together, faster and wider
// the faster it goes, and come to rest when it stands or is in the air.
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

  /// Front left, front right, back left, back right (any that are missing are skipped).
  std::vector<eng::Ref<eng::Transform>> legs;
  float stride = 1.6f;     // metres per full step cycle
  float swing = 28.0f;     // degrees each way at a run
  float bob = 0.04f;       // metres the body rises at each step, on `body`
  eng::Ref<eng::Transform> body;

  void Update() override;

 private:
  float phase_ = 0;
  float amount_ = 0;  // 0 standing .. 1 full swing
  float bodyY_ = 0;
  bool haveBody_ = false;
};

}  // namespace kits
