// A value between a minimum and a maximum, shown by a fill rect and a handle; pointers drag it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/ui/RectTransform.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Component {
 public:
  static void Reflect(TypeBuilder<Slider>& t);
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Stretched from the start edge to the value (its anchors are set).
  Ref<RectTransform> fillRect;
  /// Pinned at the value along the slider.
  Ref<RectTransform> handleRect;
  /// Runs after the value changed through SetValue or a pointer.
  EventList onValueChanged;

  float value() const;
  /// Clamps (and rounds with wholeNumbers), updates fill and handle, runs onValueChanged if it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// 0..1 between minimum and maximum.
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  void OnEnable() override { UpdateVisuals(); }
  void UpdateVisuals();

 private:
  float Constrain(float v) const;
  float value_ = 0;
};

}  // namespace eng
