#include "engine/core/Input.h"

#include "engine/core/Engine.h"

namespace eng {

void InputState::Latch(const InputFeed& feed) {
  mousePosition = feed.mousePosition;
  for (int i = 0; i < 3; ++i) {
    bool was = held[i];
    held[i] = feed.mouseButtons[i];
    down[i] = held[i] && !was;
    up[i] = !held[i] && was;
  }
  std::vector<Touch> next = feed.touches;
  for (Touch& t : next) {
    for (const Touch& old : touches)
      if (old.fingerId == t.fingerId) t.deltaPosition = t.position - old.position;
  }
  touches = std::move(next);
  std::set<std::string> nowHeld = feed.keysHeld;
  keysDown.clear();
  keysUp.clear();
  for (const auto& k : nowHeld)
    if (!keysHeld.count(k)) keysDown.insert(k);
  // A key pressed and released between two frames still counts as going down once.
  for (const auto& k : feed.keysPressed) keysDown.insert(k);
  for (const auto& k : keysHeld)
    if (!nowHeld.count(k)) keysUp.insert(k);
  keysHeld = std::move(nowHeld);
  for (int i = 0; i < 8; ++i) axes[i] = feed.axes[i];
  for (int i = 0; i < 16; ++i) {
    buttonsDown[i] = feed.controllerButtons[i] && !buttons[i];
    buttons[i] = feed.controllerButtons[i];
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
bool Input::pointerOverUI() { return S().pointerOverUI; }
void Input::SetPointerOverUI(bool over) { Engine::Instance().mutableInput().pointerOverUI = over; }

}  // namespace eng
