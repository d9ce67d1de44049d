// Keyboard and controller use of the UI: one focused control at a time among the interactable
// buttons (and sliders) a finger could press in the top-most focus scope (FocusScope). Arrows,
// the D-pad and the left stick move the focus to the nearest control that way (Left and Right
// move a focused slider instead); Enter, keypad Enter and A press a focused button as a click
// does; Escape and B run the scope's back (on a phone Escape is left to the screens' own
// back-key rules). The focused control is framed on screen while keys or a controller are in
// use; a mouse press or a touch hides the frame until the next key. Outside any scope (a level
// being driven) the keys do nothing here.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Button;
class FocusScope;
class GameObject;

class UiNavigator {
 public:
  /// Reads this frame's keys and buttons (the engine's AfterInput hook, after the pointer).
  static void Process();
  /// Keeps the focus on a button that can take it and places the frame (after LateUpdate).
  static void Refresh();
  static void Reset();
  /// A screen that reads the next key or button as data (the controls screen waiting for a
  /// new binding) takes them from the navigator while `taker` is active; null gives them back.
  /// The arrows, Enter and Escape then move, press and close nothing.
  static void TakeKeys(GameObject* taker);

  /// The focused control (a button or a slider), or null when no scope is up.
  static GameObject* focusedObject();
  /// The focused button, or null (none, or the focus is on a slider).
  static Button* focused();
  /// The scope holding the focus, or null.
  static FocusScope* scope();
  /// Whether the frame around the focused button is drawn.
  static bool highlightShown();
  /// The controls that can take the focus now, in reading order (rows top to bottom, each row
  /// left to right).
  static std::vector<GameObject*> Candidates();
  /// The object drawing the frame (null until a focus was shown).
  static GameObject* highlight();
};

}  // namespace eng
