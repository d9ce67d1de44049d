/*
 * Answers a back request with the button's click if it succeeds, otherwise with onBack, returning
 * false when that has nothing to run.
 */
#include "engine/ui/FocusScope.h"

#include "engine/core/GameObject.h"

namespace eng {

bool FocusScope::Back() {
  if (Button* b = back.Get(); b && b->Click()) return true;
  if (onBack.calls.empty() && onBack.listenerCount() == 0) return false;
  onBack.Invoke();
  return true;
}

void FocusScope::Reflect(TypeBuilder<FocusScope>& t) {
  t.Field("back", &FocusScope::back).Field("onBack", &FocusScope::onBack).Field("first", &FocusScope::first);
}

}  // namespace eng
