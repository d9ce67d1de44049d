// The aeroplane's on-screen stick: press inside its round pad and move the thumb; the offset
// from the pad's centre (up to the pad's radius) holds two input actions, "roll" from the
// sideways offset and "pitch" from the vertical one (pulling down lifts the nose). The knob
// child follows the thumb. Letting go centres it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class RectTransform;
}

namespace kits {

class TouchStick : public eng::Component {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<TouchStick>& t);
  std::string xAction = "roll";
  std::string yAction = "pitch";
  float yScale = -1;  // pulling the thumb down gives +pitch
  eng::Ref<eng::RectTransform> knob;

  eng::Vec2 value() const { return value_; }

  void Update() override;
  void OnDisable() override;

 private:
  void Set(eng::Vec2 v);
  int pointer_ = -2;  // the pointer id held, -2 for none
  eng::Vec2 value_;
};

}  // namespace kits
