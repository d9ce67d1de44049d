/*
 * Turns a screen size into pixels per canvas unit.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace eng {

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
  float f = 1;
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
    f = scaleFactor;
  } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && screenWidth > 0 && screenHeight > 0) {
    // Blending logarithms treats doubling and halving evenly: 1600x600 against 800x600 gives 1 and
    // 0, so a match of 0.5 yields 2^0.5, about 1.41.
    float w = std::log2(screenWidth / referenceResolution.x);
    float h = std::log2(screenHeight / referenceResolution.y);
    f = std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight)));
  }
  // Zero, negative, tiny or non-finite factors become 1, so callers can divide by the result.
  return std::isfinite(f) && f > 1e-4f ? f : 1.0f;
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace eng
