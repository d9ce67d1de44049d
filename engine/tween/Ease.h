// Easing curves: map a tween's linear progress 0..1 to the eased progress.
#pragma once

namespace eng {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// Eased progress for t in 0..1; 0 maps to 0 and 1 to 1 (Back and Elastic overshoot between).
float EaseValue(Ease ease, float t);

}  // namespace eng
