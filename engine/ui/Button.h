// A pressable UI element: a click (press and release on the same button) runs onClick.
#pragma once

#include <functional>
#include <string>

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
  /// How small the button is drawn while pressed (1: it does not move).
  float pressScale = 0.94f;
  /// The clip played when a finger, the mouse or the confirm key presses it; empty: silent.
  std::string clickSound = "click";

  /// Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  /// A pointer went down on this button and has not been released yet.
  bool isPressed() const { return pressed_ > 0; }
  /// Runs onClick as a click would, when interactable; returns whether it ran.
  bool Click();
  /// Tint of the state: disabled, pressed or normal.
  Color stateColor() const;
  Graphic* graphic() const;

  /// The feedback of a press (the pointer going down, the confirm key): the button shrinks
  /// towards `pressScale` and its click sound plays. Pointers held keep it small; a key's press
  /// springs back at once.
  void ShowPress();
  /// The scale the button is drawn at now (1 at rest), eased over a few frames.
  float drawScale() const;
  /// Plays a UI clip by name; the media layer installs it (the interface cannot play sound).
  using SoundPlayer = std::function<void(const std::string& clip)>;
  static void SetSoundPlayer(SoundPlayer player);

  void Update() override;
  void OnDisable() override {
    pressed_ = 0;
    press_ = 0;
  }

 private:
  friend class UiPointer;
  int pressed_ = 0;  // number of pointers holding it
  float press_ = 0;  // 0 at rest .. 1 fully pressed
};

}  // namespace eng
