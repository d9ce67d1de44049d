// An on-screen control button (steer left, steer right, accelerate, brake, ...): a UI element
// that holds a named input action at `value` while any finger or the mouse presses it, so the
// vehicles read it like a key. Several can be pressed at once (steer with one thumb, drive
// with the other). Hiding the button lets go of its action.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace kits {

class TouchControl : public eng::Component {
 public:
  /// The fields scene files set (the type is named in RegisterVehicles.cpp).
  static void Reflect(eng::TypeBuilder<TouchControl>& t);
  std::string action = "throttle";
  float value = 1;
  /// Scale of the element while pressed (a little feedback under the thumb).
  float pressedScale = 0.92f;

  bool pressed() const { return pressed_; }

  void Update() override;
  void OnDisable() override;

 private:
  bool pressed_ = false;
};

/// Whether a pointer pressed at `point` (pixels) lands on `object` or one of its children,
/// as the topmost UI element there.
bool PointerOn(const eng::GameObject& object, eng::Vec2 point);
/// The source id a control holds input actions under (unique per object).
long long HolderId(const eng::Object& object);

}  // namespace kits
