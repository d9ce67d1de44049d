// A pressable UI element: a click (press and release on the same button) runs onClick.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Button final : public Component {
 public:
  static void Reflect(TypeBuilder<Button>& t);
  /// A non-interactable button takes presses (nothing below it gets them) but never clicks.
  bool interactable = true;
  /// Bound calls from the scene file, then listeners added in code.
  EventList onClick;
  /// The graphic tinted by the button's state; empty: the first graphic on the object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  /// A pointer went down on this button and has not been released yet.
  bool isPressed() const { return pressed_ > 0; }
  /// Runs onClick as a click would, when interactable; returns whether it ran.
  bool Click();
  /// Tint of the state: disabled, pressed or normal.
  Color stateColor() const;
  Graphic* graphic() const;

  void OnDisable() override { pressed_ = 0; }

 private:
  friend class UiPointer;
  int pressed_ = 0;  // number of pointers holding it
};

}  // namespace eng
