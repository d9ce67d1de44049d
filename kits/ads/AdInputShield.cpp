/*
 * Brackets the frame's scripts: Apply saves the held input, updates the set of blocked controls
 * and wipes those from the frame, then Restore puts the saved state back. A control becomes
 * blocked while a panel is up and is freed in the first frame without a panel in which it is no
 * longer held.
 */
#include "kits/ads/AdInputShield.h"

#include <algorithm>
#include <cmath>

namespace kits {

namespace {
/// A stick or trigger this close to rest counts as let go.
constexpr float kAxisRest = 0.1f;
}  // namespace

void AdInputShield::Reset() { *this = AdInputShield(); }

void AdInputShield::Restore(eng::InputState& in) {
  // The saved copy is good for one use; restoring without a matching Apply would overwrite live
  // input with old values.
  if (!applied_) return;
  applied_ = false;
  // Held state and touches are put back; the one-frame presses and releases and the axes stay as
  // Apply left them.
  in.keysHeld = heldKeys_;
  for (int i = 0; i < 3; ++i) in.held[i] = heldMouse_[i];
  in.touches = touches_;
  for (int i = 0; i < 16; ++i) in.buttons[i] = heldButtons_[i];
}

void AdInputShield::Apply(eng::InputState& in, bool panelUp) {
  applied_ = true;
  heldKeys_ = in.keysHeld;
  for (int i = 0; i < 3; ++i) heldMouse_[i] = in.held[i];
  touches_ = in.touches;
  for (int i = 0; i < 16; ++i) heldButtons_[i] = in.buttons[i];
  // What is held now (the latch has just copied it from the devices).
  if (panelUp) {
    keys_.insert(in.keysHeld.begin(), in.keysHeld.end());
    // Also catches a key that was pressed this frame but is not among the held ones.
    keys_.insert(in.keysDown.begin(), in.keysDown.end());
    for (int i = 0; i < 3; ++i) mouse_[i] = mouse_[i] || in.held[i] || in.down[i];
    for (const eng::Touch& t : in.touches) fingers_.insert(t.fingerId);
    for (int i = 0; i < 16; ++i) buttons_[i] = buttons_[i] || in.buttons[i];
    // A stick at -0.4 is caught here, while one at 0.05 counts as resting.
    for (int i = 0; i < 8; ++i) axes_[i] = axes_[i] || std::fabs(in.axes[i]) >= kAxisRest;
  }
  // Let go: back to the game from the next press on.
  std::erase_if(keys_, [&](const std::string& k) { return !in.keysHeld.count(k) && !panelUp; });
  for (int i = 0; i < 3; ++i) mouse_[i] = mouse_[i] && (panelUp || in.held[i]);
  std::erase_if(fingers_, [&](int id) {
    return !panelUp && std::none_of(in.touches.begin(), in.touches.end(), [&](const eng::Touch& t) {
      return t.fingerId == id && t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled;
    });
  });
  for (int i = 0; i < 16; ++i) buttons_[i] = buttons_[i] && (panelUp || in.buttons[i]);
  for (int i = 0; i < 8; ++i) axes_[i] = axes_[i] && (panelUp || std::fabs(in.axes[i]) >= kAxisRest);

  for (const std::string& k : keys_) {
    in.keysHeld.erase(k);
    in.keysDown.erase(k);
    in.keysUp.erase(k);
  }
  for (int i = 0; i < 3; ++i)
    if (mouse_[i]) in.held[i] = in.down[i] = in.up[i] = false;
  std::erase_if(in.touches, [&](const eng::Touch& t) { return fingers_.count(t.fingerId) > 0; });
  for (int i = 0; i < 16; ++i)
    if (buttons_[i]) in.buttons[i] = in.buttonsDown[i] = false;
  for (int i = 0; i < 8; ++i)
    if (axes_[i]) in.axes[i] = 0;
}

}  // namespace kits
