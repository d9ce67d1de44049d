// What the window and input devices reported in one frame: quit, resize, mouse, touch, keys, pads.
#pragma once

#include "engine/core/Input.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Touch phases are the engine's own (engine/core/Input.h), so the window feeds them as they are.

struct TouchPoint {
  std::int64_t id = 0;  ///< stable while the finger is down
  Vec2 position;        ///< pixels, origin bottom-left
  Vec2 delta;           ///< movement since the last frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
inline constexpr int kGamepadAxisCount = 6;

/// One connected game controller. Sticks are in [-1, 1] with +Y up; triggers in [0, 1].
/// Buttons are named "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick",
/// "RightStick", "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft",
/// "DpadRight".
struct GamepadState {
  int id = 0;  ///< stable while connected
  std::string name;
  std::array<float, kGamepadAxisCount> axes{};
  std::vector<std::string> held, wentDown, wentUp;

  float Axis(GamepadAxis a) const { return axes[static_cast<int>(a)]; }
  bool Held(std::string_view b) const { return std::find(held.begin(), held.end(), b) != held.end(); }
  bool WentDown(std::string_view b) const {
    return std::find(wentDown.begin(), wentDown.end(), b) != wentDown.end();
  }
};

struct WindowEvents {
  bool quit = false;
  bool resized = false;  ///< the drawable size changed; see width/height
  bool focusLost = false, focusGained = false;
  bool focused = true;  ///< the window has the keyboard focus (since the last change)
  int width = 0, height = 0;  ///< drawable size in pixels

  Vec2 mousePosition;  ///< pixels, origin bottom-left
  Vec2 mouseDelta;
  Vec2 scroll;         ///< wheel steps, +y away from the user
  /// Index 0 left, 1 right, 2 middle.
  std::array<bool, 3> mouseDown{}, mouseUp{}, mouseHeld{};

  std::vector<TouchPoint> touches;  ///< every finger down this frame, and those lifted

  /// Key names: "A".."Z", "0".."9", "Space", "Escape", "Return", "Tab", "Backspace",
  /// "Left", "Right", "Up", "Down", "F1".."F12", "Left Shift", ... The phone back key
  /// reports "Escape".
  std::vector<std::string> keysDown, keysUp, keysHeld;

  std::vector<GamepadState> gamepads;
  std::vector<int> gamepadsAdded, gamepadsRemoved;

  bool KeyDown(std::string_view k) const { return Has(keysDown, k); }
  bool KeyUp(std::string_view k) const { return Has(keysUp, k); }
  bool KeyHeld(std::string_view k) const { return Has(keysHeld, k); }

 private:
  static bool Has(const std::vector<std::string>& v, std::string_view k) {
    return std::find(v.begin(), v.end(), k) != v.end();
  }
};

}  // namespace eng
