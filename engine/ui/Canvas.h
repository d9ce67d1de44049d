// Root of a screen-space UI: its rect is the whole screen, in canvas units (pixels divided
// by the scale factor of a CanvasScaler on the same object).
#pragma once

#include "engine/core/Component.h"

namespace eng {

class Canvas final : public Component {
 public:
  static void Reflect(TypeBuilder<Canvas>& t);
  /// Canvases draw and take pointer input in increasing order; higher ones are on top.
  int sortingOrder = 0;

  /// Pixels per canvas unit (from a CanvasScaler on the object, else 1).
  float scaleFactor() const;
  /// The canvas that owns `object`: the outermost Canvas among it and its ancestors.
  static Canvas* RootOf(const class GameObject& object);
};

}  // namespace eng
