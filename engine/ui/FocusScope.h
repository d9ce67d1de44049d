// A part of the UI worked by keys or a controller: the interactable buttons below it take the
// focus in turn (arrows and the D-pad move it, Enter and A press the focused button, Escape and
// B press the scope's back button). Scopes nest (a panel inside a screen); the one drawn last
// that has a button a finger could press holds the focus.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/ui/Button.h"

namespace eng {

class FocusScope final : public Component {
 public:
  static void Reflect(TypeBuilder<FocusScope>& t);
  /// Pressed (as a click) by Escape or B while this scope holds the focus; empty: no back.
  Ref<Button> back;
  /// Run by Escape or B when there is no back button, or it cannot be pressed now.
  EventList onBack;
  /// Takes the focus when the scope comes up; empty: the first button in reading order (its
  /// back button only when there is no other).
  Ref<Button> first;

  /// Presses the back button, else runs onBack; false when the scope has neither.
  bool Back();
};

}  // namespace eng
