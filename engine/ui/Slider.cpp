/*
 * Holds a slider's value within its limits and mirrors it into the anchors of the fill and handle
 * rects. Both setters pass through Constrain and then UpdateVisuals; only SetValue may notify
 * listeners. Pointer drags arrive as a 0..1 position through SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace eng {

float Slider::Constrain(float v) const {
  // The limits may be given in reverse, and std::clamp requires them ordered.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Constrained again on reading, since the limits are public and may have changed after the value
// was stored.
float Slider::value() const { return Constrain(value_); }

void Slider::SetValue(float v) {
  float before = value();
  value_ = Constrain(v);
  UpdateVisuals();
  // Comes last, so listeners already see the new value and visuals.
  if (value_ != before) onValueChanged.Invoke();
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero below. Reversed ones work, as the signs cancel: from 10 to
  // 0, value 7.5 gives -2.5 / -10 = 0.25.
  if (Approximately(minValue, maxValue, 1e-12f)) return 0;
  return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom ? 1 : 0;
  // At t = 0.3, RightToLeft fills from 0.7 to 1 and puts the handle at 0.7.
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 min{0, 0}, max{1, 1};
    if (axis == 0) {
      if (reverse) min.x = 1 - t; else max.x = t;
    } else {
      if (reverse) min.y = 1 - t; else max.y = t;
    }
    fill->anchorMin = min;
    fill->anchorMax = max;
  }
  if (RectTransform* handle = handleRect.Get()) {
    float at = reverse ? 1 - t : t;
    Vec2 min{0, 0}, max{1, 1};
    if (axis == 0) min.x = max.x = at; else min.y = max.y = at;
    handle->anchorMin = min;
    handle->anchorMax = max;
  }
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("interactable", &Slider::interactable)
      .Field("direction", &Slider::direction)
      .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);
}

}  // namespace eng
