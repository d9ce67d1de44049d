#include "engine/ui/Image.h"

#include <cmath>

namespace eng {

float Image::fillAmount() const { return std::isfinite(fillAmount_) ? Clamp01(fillAmount_) : 0.0f; }

void Image::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? Clamp01(amount) : 0.0f; }

}  // namespace eng
