#include "engine/render/InputBridge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace eng {
namespace {

constexpr std::array<const char*, 16> kButtons{
    "A",          "B",           "X",             "Y",      "Back",     "Guide",    "Start", "LeftStick",
    "RightStick", "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "Misc"};

}  // namespace

int InputBridge::ButtonIndex(const std::string& name) {
  for (size_t i = 0; i < kButtons.size(); ++i)
    if (name == kButtons[i]) return static_cast<int>(i);
  return -1;
}

int InputBridge::FingerFor(std::int64_t id) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  // The lowest finger id not in use, as phones number them.
  std::set<int> used;
  for (auto& [k, v] : fingers_) used.insert(v);
  int f = 0;
  while (used.count(f)) ++f;
  fingers_[id] = f;
  return f;
}

void InputBridge::Feed(const WindowEvents& ev, InputFeed& feed, DrawRect gameRect) {
  auto toGame = [&](Vec2 p) { return Vec2{p.x - gameRect.x, p.y - gameRect.y}; };

  feed.focused = ev.focused;
  feed.mousePosition = toGame(ev.mousePosition);
  for (int b = 0; b < 3; ++b) {
    // The feed carries levels: a click that went down and up between two frames is
    // held for this frame and let go in the next, so the game sees both edges.
    bool held = ev.mouseHeld[b] || releasePending_[b];
    releasePending_[b] = false;
    if (ev.mouseDown[b] && !ev.mouseHeld[b]) {
      held = true;
      releasePending_[b] = true;
    }
    feed.mouseButtons[b] = held;
  }

  feed.touches.clear();
  for (const TouchPoint& t : ev.touches) {
    Touch out;
    out.fingerId = FingerFor(t.id);
    out.position = toGame(t.position);
    out.deltaPosition = t.delta;
    out.phase = t.phase;
    feed.touches.push_back(out);
  }
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    bool live = std::any_of(ev.touches.begin(), ev.touches.end(), [&](const TouchPoint& t) {
      return t.id == it->first && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    it = live ? std::next(it) : fingers_.erase(it);
  }

  feed.keysHeld = std::set<std::string>(ev.keysHeld.begin(), ev.keysHeld.end());
  feed.keysPressed.insert(ev.keysDown.begin(), ev.keysDown.end());

  // Every connected controller drives the game: the strongest deflection of each axis wins.
  std::fill(std::begin(feed.axes), std::end(feed.axes), 0.0f);
  std::fill(std::begin(feed.controllerButtons), std::end(feed.controllerButtons), false);
  for (const GamepadState& pad : ev.gamepads) {
    for (int a = 0; a < kGamepadAxisCount; ++a)
      if (std::fabs(pad.axes[a]) > std::fabs(feed.axes[a])) feed.axes[a] = pad.axes[a];
    for (const std::string& b : pad.held)
      if (int i = ButtonIndex(b); i >= 0) feed.controllerButtons[i] = true;
    for (const std::string& b : pad.wentDown)  // pressed and let go within one frame
      if (int i = ButtonIndex(b); i >= 0) feed.controllerButtons[i] = true;
  }
}

}  // namespace eng
