/*
 * Follows one pointer from its press on the pad until it lifts, and turns its offset into two held
 * actions. Update finds the pointer and computes the offset; Set publishes it and moves the knob,
 * doing nothing if the value is unchanged.
 */
#include "kits/vehicles/TouchStick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/InputActions.h"
#include "engine/core/Pointer.h"
#include "engine/ui/RectTransform.h"
#include "kits/vehicles/TouchControl.h"

namespace kits {

void TouchStick::Update() {
  auto* rt = GetComponent<eng::RectTransform>();
  auto rect = rt ? rt->screenRect() : std::nullopt;
  if (!rect) return;
  std::optional<eng::PointerEvent> held;
  for (const eng::PointerEvent& p : eng::Pointer::All()) {
    // Once taken, the pointer is matched by id alone, so the thumb may leave the pad.
    if (p.id == pointer_) held = p;
    else if (pointer_ == -2 && p.phase == eng::TouchPhase::Began && PointerOn(gameObject(), p.position)) {
      pointer_ = p.id;
      held = p;
    }
  }
  if (!held || !held->pressed()) {
    pointer_ = -2;
    Set({});
    return;
  }
  eng::Vec2 centre = rect->center();
  float radius = std::max(1.0f, std::min(rect->width, rect->height) * 0.5f);
  // On a 200 by 200 pad, a thumb 150 pixels to the right gives 1.5, cut to 1 below.
  eng::Vec2 v = (held->position - centre) / radius;
  float m = v.Magnitude();
  if (m > 1) v = v / m;
  Set(v);
}

void TouchStick::Set(eng::Vec2 v) {
  if (v == value_) return;
  value_ = v;
  eng::InputActions::SetHeld(xAction, HolderId(*this), v.x);
  // Flipping bit 62 makes the vertical axis a separate source.
  eng::InputActions::SetHeld(yAction, HolderId(*this) ^ (1ll << 62), v.y * yScale);
  if (eng::RectTransform* k = knob.Get()) {
    auto* rt = GetComponent<eng::RectTransform>();
    eng::Vec2 size = rt ? rt->rectSize() : eng::Vec2{100, 100};
    k->anchoredPosition = {v.x * size.x * 0.35f, v.y * size.y * 0.35f};
  }
}

void TouchStick::OnDisable() {
  pointer_ = -2;
  Set({});
}

void TouchStick::Reflect(eng::TypeBuilder<TouchStick>& t) {
  t.Field("xAction", &TouchStick::xAction)
      .Field("yAction", &TouchStick::yAction)
      .Field("yScale", &TouchStick::yScale)
      .Field("knob", &TouchStick::knob);
}

}  // namespace kits
