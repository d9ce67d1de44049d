// Hands what the window reported to the engine's input feed: mouse, real touches, keys by
// name (Escape is the back key) and game controllers as axes and buttons.
#pragma once

#include "engine/core/Input.h"
#include "engine/render/RenderList.h"
#include "engine/render/WindowEvents.h"

#include <map>

namespace eng {

class InputBridge {
 public:
  /// Controller buttons by index, as Input::GetControllerButton(i) reads them.
  static int ButtonIndex(const std::string& name);

  /// Feeds one frame. `gameRect` is where the game's picture sits in the drawable (it is
  /// smaller when the window's shape does not match the game's orientation): positions
  /// are moved into the game's pixels. The mouse is not turned into a touch: screens
  /// read both and would see every press twice.
  void Feed(const WindowEvents& events, InputFeed& feed, DrawRect gameRect);

 private:
  int FingerFor(std::int64_t id);

  bool releasePending_[3] = {false, false, false};  // clicked within one frame
  std::map<std::int64_t, int> fingers_;             // device id -> small finger id
};

}  // namespace eng
