// Base of the visible UI elements (images and texts): colour and whether pointers hit it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct UiDrawItem;

class Graphic : public Component {
 public:
  static void Reflect(TypeBuilder<Graphic>& t);
  Color color = Color::White();
  /// Only graphics that are raycast targets take pointer presses (and block what is below).
  bool raycastTarget = true;

  /// Colour to draw with: `color` times the tint of a button that uses this graphic.
  Color drawColor() const;
  /// Fills in what the renderer draws of this kind of graphic (`item` comes with its
  /// object, rect and colour); `pixelScale` turns canvas units into screen pixels.
  virtual void Describe(UiDrawItem& item, float pixelScale) const = 0;
  /// How far a drop shadow under it reaches, in canvas units (0: none).
  virtual float dropShadow() const { return 0; }

 protected:
  Graphic() = default;
};

}  // namespace eng
