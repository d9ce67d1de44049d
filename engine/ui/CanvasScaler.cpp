/*
 * Computes how many pixels one canvas unit takes, from either a fixed factor or the ratio of
 * screen to reference size.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace eng {

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
  float f = 1;
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
    f = scaleFactor;
  } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && screenWidth > 0 && screenHeight > 0) {
    const float w = screenWidth / referenceResolution.x, h = screenHeight / referenceResolution.y;
    switch (screenMatchMode) {
      case ScreenMatchMode::MatchWidthOrHeight:
        // Blending logarithms makes opposite ratios cancel: w = 2 and h = 0.5 at a match of 0.5
        // give exp2(0) = 1, where a plain average would give 1.25.
        f = std::exp2(Lerp(std::log2(w), std::log2(h), Clamp01(matchWidthOrHeight)));
        break;
      case ScreenMatchMode::Expand: f = std::min(w, h); break;
      case ScreenMatchMode::Shrink: f = std::max(w, h); break;
    }
  }
  // Zero, negative, tiny or non-finite factors become 1, so the result is a finite positive
  // number.
  return std::isfinite(f) && f > 1e-4f ? f : 1.0f;
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace eng
