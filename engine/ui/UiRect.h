// A rectangle on screen in pixels, origin bottom-left: what layout computes and hit tests use.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace eng {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 size() const { return {width, height}; }
  /// Edges count as inside, so a tap on a button's border still lands on it.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const UiRect&) const = default;
};

}  // namespace eng
