/*
 * Combines a graphic's own colour with its button's tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace eng {

Color Graphic::drawColor() const {
  Color c = color;
  for (Button* b : gameObject().GetComponents<Button>()) {
    // Skips buttons on this object that tint another graphic; the first one using this graphic
    // decides.
    if (b->graphic() != this) continue;
    Color t = b->stateColor();
    c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    break;
  }
  return c;
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace eng
