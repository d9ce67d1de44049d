/*
 * Keeps an image's fill amount within 0..1 on both reading and writing, and exposes its fields to
 * reflection.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/FieldRange.h"

namespace eng {

// Checks again on reading, since fillAmount_ may hold a raw value until Awake has run. Infinity
// gives 0, not 1, because the finite test comes before the clamp; 1.7 gives 1.
float Image::fillAmount() const { return std::isfinite(fillAmount_) ? Clamp01(fillAmount_) : 0.0f; }

void Image::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? Clamp01(amount) : 0.0f; }

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      // Scene files name the kind "imageType": their "type" key is the component's type.
      .Field("imageType", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("sliceBorder", &Image::sliceBorder)
      .Field("shadow", &Image::shadow, InRange(0.0f, 200.0f))
      .Method("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace eng
