// Pointer handling of the UI: hit testing, button presses and clicks, slider drags. Runs once
// per frame after input is latched; a press that lands on a UI element marks the pointer as
// over the UI (Input::pointerOverUI) until its release, so world picking leaves it alone.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Button;
class Slider;

class UiPointer {
 public:
  /// The topmost raycast-target graphic's object under a screen point (pixels, origin
  /// bottom-left) among the active canvases, or null.
  static GameObject* Raycast(Vec2 screenPoint);
  /// The element that handles a press on `hit`: the first button or slider on it or above
  /// it within its canvas. Sets one of the outputs (or neither).
  static void HandlerOf(GameObject* hit, Button*& button, Slider*& slider);
  /// Processes this frame's mouse and touch input (the engine's AfterInput hook).
  static void Process();
  /// Forgets every pointer in progress (a new engine starts with none).
  static void Reset();
};

}  // namespace eng
