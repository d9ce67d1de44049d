/*
 * Turns presses on UI elements into held input actions and shows or hides the set of such
 * elements. TouchControl compares this frame's pointers with its last state and touches the action
 * only on a change, under an id of its own. TouchControlsGroup switches its children off, and each
 * control then releases its action in OnDisable.
 */
#include "kits/vehicles/TouchControl.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/InputActions.h"
#include "engine/core/Pointer.h"
#include "engine/ui/UiPointer.h"
#include "kits/vehicles/TouchStick.h"

namespace kits {

// Generation in the upper 32 bits, index in the lower: generation 2 with index 5 gives 8589934597.
// A reused index thus still yields a new id.
long long HolderId(const eng::Object& o) {
  eng::ObjectId id = o.GetInstanceID();
  return (static_cast<long long>(id.generation) << 32) | id.index;
}

bool PointerOn(const eng::GameObject& object, eng::Vec2 point) {
  eng::GameObject* hit = eng::UiPointer::Raycast(point);
  return hit && hit->transform().IsChildOf(&object.transform());
}

void TouchControl::Update() {
  bool now = false;
  for (const eng::PointerEvent& p : eng::Pointer::All())
    if (p.pressed() && PointerOn(gameObject(), p.position)) now = true;
  if (now == pressed_) return;
  pressed_ = now;
  eng::InputActions::SetHeld(action, HolderId(*this), now ? value : 0.0f);
  float s = now ? pressedScale : 1.0f;
  transform().SetLocalScale({s, s, 1});
}

void TouchControl::OnDisable() {
  // Update no longer runs on a disabled control, so a finger still down would otherwise leave the
  // action held.
  eng::InputActions::ReleaseAll(HolderId(*this));
  if (pressed_) transform().SetLocalScale({1, 1, 1});
  pressed_ = false;
}

bool TouchControlsGroup::Wanted() {
  return eng::Application::isMobilePlatform() || eng::InputActions::lastDevice() == eng::InputDevice::Pointer;
}

void TouchControlsGroup::Update() {
  const bool want = Wanted();
  if (want == shown_) return;
  shown_ = want;
  if (!want) {
    hidden_.clear();
    eng::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
      eng::GameObject& child = t.GetChild(i)->gameObject();
      // Only the buttons and sticks: readouts beside them stay.
      if (!child.activeSelf() || (!child.GetComponentInChildren<TouchControl>(true) &&
                                  !child.GetComponentInChildren<TouchStick>(true)))
        continue;
      // Only children that were active get in, which keeps those hidden for other reasons from
      // being shown later.
      hidden_.emplace_back(&child);
      child.SetActive(false);  // lets go of what its buttons held
    }
    return;
  }
  for (auto& child : hidden_)
    if (child) child->SetActive(true);
  hidden_.clear();
}

void TouchControlsGroup::Reflect(eng::TypeBuilder<TouchControlsGroup>&) {}

void TouchControl::Reflect(eng::TypeBuilder<TouchControl>& t) {
  t.Field("action", &TouchControl::action)
      .Field("value", &TouchControl::value)
      .Field("pressedScale", &TouchControl::pressedScale);
}

}  // namespace kits
