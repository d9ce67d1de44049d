// The frame-time overlay (F3): the last frames' times as bars with the average, worst
// frame and frame rate, drawn over the game in the top-left corner.
#pragma once

#include "engine/render/RenderList.h"

#include <array>

namespace eng {

class FrameOverlay {
 public:
  static constexpr int kHistory = 120;

  void Toggle() { visible_ = !visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool visible() const { return visible_; }

  /// One frame's real duration in seconds.
  void Record(double seconds);
  double AverageSeconds() const;
  double WorstSeconds() const;
  int count() const { return count_; }

  /// Adds the overlay on top of the list's UI for a target `width` x `height` pixels.
  void AppendTo(RenderList& list, int width, int height) const;

 private:
  bool visible_ = false;
  std::array<float, kHistory> times_{};
  int next_ = 0, count_ = 0;
};

}  // namespace eng
