/*
 * Finds the canvas that owns an object and its pixels per unit.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"

namespace eng {

float Canvas::scaleFactor() const {
  auto* scaler = GetComponent<CanvasScaler>();
  // A disabled scaler counts as absent.
  if (!scaler || !scaler->enabled()) return 1;
  return scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* root = nullptr;
  // The walk continues past a match, so the outermost of nested canvases wins; without one the
  // result is null.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace eng
