// One stream of pointers for mouse and touch: the left mouse button and every finger appear
// alike, with a phase per frame, so screens read presses and drags once whatever the device.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Input.h"

namespace eng {

struct PointerEvent {
  static constexpr int kMouseId = -1;
  int id = kMouseId;  // kMouseId for the mouse, the finger id for a touch
  Vec2 position;      // pixels, origin bottom-left
  Vec2 delta;         // moved since the last frame
  TouchPhase phase = TouchPhase::Began;
  bool isMouse() const { return id == kMouseId; }
  /// Began, Moved or Stationary: still pressed this frame.
  bool pressed() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

class Pointer {
 public:
  /// The pointers of this frame: every touch (in the device's order), then the mouse while its
  /// left button is held or in the frame it was let go.
  static std::vector<PointerEvent> All();
  /// The pointer a one-finger screen follows: the first touch if any finger is down, else the
  /// mouse; none when nothing is pressed or let go this frame.
  static std::optional<PointerEvent> Primary();
};

namespace detail {
/// Keeps the mouse position of the last frame for the mouse pointer's delta (engine hook).
void LatchPointer();
}  // namespace detail

}  // namespace eng
