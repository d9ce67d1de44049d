#include "engine/core/Input.h"

#include <cmath>
#include <iterator>

#include "engine/core/Engine.h"

namespace eng {
namespace {
constexpr float kAxisRest = 0.15f;  // within the sticks' dead zone
}  // namespace

void InputState::Latch(const InputFeed& feed) {
  if (!feed.focused && focused) {
    // Focus went: every key, button and finger held now is let go (with its release edge
    // this frame) and stays released until the device itself lets it go.
    staleKeys_.insert(keysHeld.begin(), keysHeld.end());
    for (int i = 0; i < 3; ++i) staleMouse_[i] = staleMouse_[i] || held[i];
    for (int i = 0; i < 16; ++i) staleButtons_[i] = staleButtons_[i] || buttons[i];
    for (int i = 0; i < 8; ++i) staleAxes_[i] = staleAxes_[i] || axes[i] != 0.0f;
  }
  focused = feed.focused;
  if (!focused) {
    // While unfocused, anything that goes down belongs to another window.
    staleKeys_.insert(feed.keysHeld.begin(), feed.keysHeld.end());
    for (int i = 0; i < 3; ++i) staleMouse_[i] = staleMouse_[i] || feed.mouseButtons[i];
    for (int i = 0; i < 16; ++i) staleButtons_[i] = staleButtons_[i] || feed.controllerButtons[i];
  }
  for (auto it = staleKeys_.begin(); it != staleKeys_.end();)
    it = feed.keysHeld.count(*it) ? std::next(it) : staleKeys_.erase(it);
  for (int i = 0; i < 3; ++i) staleMouse_[i] = staleMouse_[i] && feed.mouseButtons[i];
  for (int i = 0; i < 16; ++i) staleButtons_[i] = staleButtons_[i] && feed.controllerButtons[i];

  mousePosition = feed.mousePosition;
  for (int i = 0; i < 3; ++i) {
    bool was = held[i];
    held[i] = feed.mouseButtons[i] && !staleMouse_[i];
    down[i] = held[i] && !was;
    up[i] = !held[i] && was;
  }
  std::set<int> fingersNow;
  for (const Touch& t : feed.touches) {
    fingersNow.insert(t.fingerId);
    if (!focused) staleFingers_.insert(t.fingerId);
  }
  std::erase_if(staleFingers_, [&](int id) { return !fingersNow.count(id); });
  std::vector<Touch> next;
  if (focused) {
    for (const Touch& t : feed.touches)
      if (!staleFingers_.count(t.fingerId)) next.push_back(t);
  } else {
    // Fingers down when focus went are cancelled once, then gone.
    for (Touch t : touches) {
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
      t.phase = TouchPhase::Canceled;
      next.push_back(t);
    }
  }
  for (Touch& t : next) {
    for (const Touch& old : touches)
      if (old.fingerId == t.fingerId) t.deltaPosition = t.position - old.position;
  }
  touches = std::move(next);
  std::set<std::string> nowHeld;
  for (const auto& k : feed.keysHeld)
    if (!staleKeys_.count(k)) nowHeld.insert(k);
  keysDown.clear();
  keysUp.clear();
  for (const auto& k : nowHeld)
    if (!keysHeld.count(k)) keysDown.insert(k);
  // A key pressed and released between two frames still counts as going down once.
  if (focused)
    for (const auto& k : feed.keysPressed) keysDown.insert(k);
  for (const auto& k : keysHeld)
    if (!nowHeld.count(k)) keysUp.insert(k);
  keysHeld = std::move(nowHeld);
  for (int i = 0; i < 8; ++i) {
    // Without focus the pad's events go elsewhere: a stick held when focus went counts as
    // centred until it reports (nearly) centred itself.
    if (!focused && feed.axes[i] != 0.0f) staleAxes_[i] = true;
    if (std::fabs(feed.axes[i]) < kAxisRest) staleAxes_[i] = false;
    axes[i] = staleAxes_[i] ? 0.0f : feed.axes[i];
  }
  for (int i = 0; i < 16; ++i) {
    const bool now = feed.controllerButtons[i] && !staleButtons_[i];
    buttonsDown[i] = now && !buttons[i];
    buttons[i] = now;
  }
  pointerOverUI = false;
}

namespace {
const InputState& S() { return Engine::Instance().input(); }
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

bool Input::GetMouseButton(int b) { return ValidButton(b) && S().held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().down[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().up[b]; }
Vec3 Input::mousePosition() { return {S().mousePosition.x, S().mousePosition.y, 0}; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
  const auto& t = S().touches;
  return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
bool Input::GetKey(const std::string& k) { return S().keysHeld.count(k) > 0; }
bool Input::GetKeyDown(const std::string& k) { return S().keysDown.count(k) > 0; }
bool Input::GetKeyUp(const std::string& k) { return S().keysUp.count(k) > 0; }
float Input::GetAxis(int a) { return a >= 0 && a < 8 ? S().axes[a] : 0.0f; }
bool Input::GetControllerButton(int b) { return b >= 0 && b < 16 && S().buttons[b]; }
bool Input::GetControllerButtonDown(int b) { return b >= 0 && b < 16 && S().buttonsDown[b]; }
bool Input::anyKeyDown() {
  const auto& s = S();
  return !s.keysDown.empty() || s.down[0] || s.down[1] || s.down[2];
}
bool Input::focused() { return S().focused; }
bool Input::pointerOverUI() { return S().pointerOverUI; }
void Input::SetPointerOverUI(bool over) { Engine::Instance().mutableInput().pointerOverUI = over; }

}  // namespace eng
