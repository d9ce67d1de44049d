/*
 * Runs a button's click event and supplies the tint that its graphic multiplies into its colour.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace eng {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

Color Button::stateColor() const {
  // Disabled is tested first, so it wins over a press still being held.
  if (!IsInteractable()) return disabledColor;
  return isPressed() ? pressedColor : normalColor;
}

Graphic* Button::graphic() const {
  // An unset or destroyed target falls back to a graphic on this object.
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Method("Click", &Button::Click);
}

}  // namespace eng
