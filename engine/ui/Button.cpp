/*
 * Turns a button's press state into clicks, a tint and a drawn scale. ShowPress sets press_ to 1
 * at once, Update then moves it linearly towards 1 while held or 0 otherwise, and drawScale blends
 * from it.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
// A function-local static, so the player is constructed on first use whatever the order of static
// initialisation; all buttons share it.
Button::SoundPlayer& Player() {
  static Button::SoundPlayer player;
  return player;
}
// A press goes in and out over this long (real time: the pause panel's buttons move too).
constexpr float kPressSeconds = 0.07f;
}  // namespace

void Button::SetSoundPlayer(SoundPlayer player) { Player() = std::move(player); }

void Button::ShowPress() {
  press_ = 1;
  if (!clickSound.empty() && Player()) Player()(clickSound);
}

// With pressScale 0.94 and press_ 0.5 the result is 1 - 0.06 * 0.5 = 0.97. The clamp also covers
// values set from code, which the range given in Reflect is not applied to here.
float Button::drawScale() const { return 1 + (std::clamp(pressScale, 0.5f, 1.5f) - 1) * press_; }

void Button::Update() {
  const float target = isPressed() && IsInteractable() ? 1.0f : 0.0f;
  const float step = Time::unscaledDeltaTime() / kPressSeconds;
  // The min and max stop at the target, so a long frame cannot overshoot.
  press_ = press_ < target ? std::min(target, press_ + step) : std::max(target, press_ - step);
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

Color Button::stateColor() const {
  if (!IsInteractable()) return disabledColor;
  return isPressed() ? pressedColor : normalColor;
}

Graphic* Button::graphic() const {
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
      .Field("pressScale", &Button::pressScale, InRange(0.5f, 1.5f))
      .Field("clickSound", &Button::clickSound)
      .Method("Click", &Button::Click);
}

}  // namespace eng
