// Pointer, touch and key state of the current frame, latched once per frame from a feed.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // pixels, origin bottom-left
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

/// What the devices (or a test) report for the next frame: levels, not edges.
struct InputFeed {
  Vec2 mousePosition;
  bool mouseButtons[3] = {false, false, false};
  std::vector<Touch> touches;          // phases set by the feeder
  std::set<std::string> keysHeld;      // key names: "Escape", "Space", "A", "F11", ...
  std::set<std::string> keysPressed;   // went down at least once since the last frame
  float axes[8] = {};                  // controller axes, -1..1
  bool controllerButtons[16] = {};
  /// False while the window has no keyboard focus: the game then sees nothing held, and
  /// whatever was held when focus went counts as released until the device lets it go.
  bool focused = true;
};

class Input {
 public:
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec3 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKey(const std::string& key);
  static bool GetKeyDown(const std::string& key);
  static bool GetKeyUp(const std::string& key);
  /// Controller axis (0: left stick x, 1: left stick y, 2: right x, 3: right y, 4/5: triggers).
  static float GetAxis(int axis);
  static bool GetControllerButton(int button);
  static bool GetControllerButtonDown(int button);
  static bool anyKeyDown();
  /// Whether the window has the keyboard focus now.
  static bool focused();

  /// True when the pointer press of this frame was taken by a UI element; the UI layer
  /// sets it so world picking can leave such presses alone.
  static bool pointerOverUI();
  static void SetPointerOverUI(bool over);
};

/// The latched state of one frame, computed from the previous state and a feed.
struct InputState {
  Vec2 mousePosition;
  bool held[3] = {false, false, false};
  bool down[3] = {false, false, false};
  bool up[3] = {false, false, false};
  std::vector<Touch> touches;
  std::set<std::string> keysHeld, keysDown, keysUp;
  float axes[8] = {};
  bool buttons[16] = {}, buttonsDown[16] = {};
  bool pointerOverUI = false;
  bool focused = true;

  void Latch(const InputFeed& feed);

 private:
  // Held when focus went: ignored until the feed no longer reports them held, since a key
  // let go in another window never sends its release here.
  std::set<std::string> staleKeys_;
  bool staleMouse_[3] = {false, false, false};
  bool staleButtons_[16] = {};
  std::set<int> staleFingers_;
  bool staleAxes_[8] = {};  // deflected when focus went: at rest until the stick is centred
};

}  // namespace eng
