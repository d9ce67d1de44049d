// An on-screen control button (steer left, steer right, accelerate, brake, ...): a UI element
// that holds a named input action at `value` while any finger or the mouse presses it, so the
// vehicles read it like a key. Several can be pressed at once (steer with one thumb, drive
// with the other). Hiding the button lets go of its action.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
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

/// On the root of a set of on-screen controls: its buttons and sticks show while the player uses the
/// touch screen or the mouse and hide once keys or a controller are used (they come back at
/// the next touch); always shown on a phone. Children hidden for other reasons stay hidden.
class TouchControlsGroup : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<TouchControlsGroup>& t);
  /// Whether on-screen controls are wanted now.
  static bool Wanted();
  bool shown() const { return shown_; }
  void Update() override;

 private:
  bool shown_ = true;
  std::vector<eng::Ref<eng::GameObject>> hidden_;  // the children this group hid
};

/// Whether a pointer pressed at `point` (pixels) lands on `object` or one of its children,
/// as the topmost UI element there.
bool PointerOn(const eng::GameObject& object, eng::Vec2 point);
/// The source id a control holds input actions under (unique per object).
long long HolderId(const eng::Object& object);

}  // namespace kits
