// Base of the visible UI elements (images and texts): colour and whether pointers hit it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Graphic : public Component {
 public:
  static void Reflect(TypeBuilder<Graphic>& t);
  Color color = Color::White();
  /// Only graphics that are raycast targets take pointer presses (and block what is below).
  bool raycastTarget = true;

  /// Colour to draw with: `color` times the tint of a button that uses this graphic.
  Color drawColor() const;

 protected:
  Graphic() = default;
  /// Keeps Graphic abstract: only its concrete kinds can be added to objects.
  virtual void GraphicKind() = 0;
};

}  // namespace eng
