// Scales a canvas so a layout made for a reference resolution fits any window or orientation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
/// How ScaleWithScreenSize fits the reference resolution to the screen: a blend of width and
/// height (matchWidthOrHeight), or Expand: the whole reference layout always fits, the canvas
/// growing along the screen's longer side (a 1280 x 720 layout gets 1280 x 960 units at 4:3
/// and 1707 x 720 at 21:9), or Shrink: the canvas never exceeds the reference on either side.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler final : public Component {
 public:
  static void Reflect(TypeBuilder<CanvasScaler>& t);
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// ConstantPixelSize: pixels per canvas unit.
  float scaleFactor = 1;
  /// ScaleWithScreenSize: the size the layout was made for.
  Vec2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// MatchWidthOrHeight: 0 matches the width, 1 the height, in between a blend (on a log scale).
  float matchWidthOrHeight = 0;

  /// Pixels per canvas unit for a screen of the given size.
  float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace eng
