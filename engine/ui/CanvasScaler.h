// Scales a canvas so a layout made for a reference resolution fits any window or orientation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Component {
 public:
  static void Reflect(TypeBuilder<CanvasScaler>& t);
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// ConstantPixelSize: pixels per canvas unit.
  float scaleFactor = 1;
  /// ScaleWithScreenSize: the size the layout was made for.
  Vec2 referenceResolution{800, 600};
  /// 0 matches the width, 1 the height, in between a blend (on a log scale).
  float matchWidthOrHeight = 0;

  /// Pixels per canvas unit for a screen of the given size.
  float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace eng
