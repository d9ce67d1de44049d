// While an ad panel is on screen the game gets no input: keys, mouse buttons, touches and
// controller buttons are taken out of the frame's input after the UI has given the presses to
// the panel. A key, button or finger held while the panel was up stays out of the game's
// input until it is let go, so closing the panel is never a fresh press in the game.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace kits {

class AdInputShield {
 public:
  /// Runs once per frame after the UI has handled the pointer; `panelUp` says an ad panel is
  /// on screen.
  void Apply(eng::InputState& input, bool panelUp);
  /// Puts back what the devices report, once the frame's scripts have run: the next frame's
  /// latch compares against it, so the panel's own presses and releases stay whole.
  void Restore(eng::InputState& input);
  void Reset();

 private:
  bool applied_ = false;
  std::set<std::string> heldKeys_;
  bool heldMouse_[3] = {false, false, false};
  std::vector<eng::Touch> touches_;
  bool heldButtons_[16] = {};
  std::set<std::string> keys_;
  bool mouse_[3] = {false, false, false};
  std::set<int> fingers_;
  bool buttons_[16] = {};
  bool axes_[8] = {};
};

}  // namespace kits
