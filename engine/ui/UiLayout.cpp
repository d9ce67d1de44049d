/*
 * Computes screen frames from anchors, pivots and scales, starting at CanvasFrame and applying
 * ChildFrame once per level down. Walk does this for a whole canvas tree, while FrameOf climbs
 * from one object to its outermost canvas and works back down. Both share ChildFrame, so they
 * agree except where Walk shrinks buttons for drawing. Nothing is cached: each call reads the
 * current transforms.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

/// The frame scaled by `k` about the centre of its rect.
UiFrame ScaledAboutCentre(UiFrame f, float k) {
  // The origin is the pivot, so it must move as well unless it is the centre. With pivot 0, size
  // 100, scale 1 and k 0.9, the origin goes from 0 to 5 and the rect spans 5 to 95.
  const Vec2 centre = f.origin + Mul(f.scale, Mul(Vec2{0.5f, 0.5f} - f.pivot, f.size));
  f.origin = centre + (f.origin - centre) * k;
  f.scale = f.scale * k;
  return f;
}

void WalkChildren(GameObject& go, const UiFrame& frame,
                  const std::function<void(GameObject&, const UiFrame&)>& visit, bool asDrawn) {
  visit(go, frame);
  // Copy: a visitor may re-parent or create objects.
  std::vector<Transform*> children = go.transform().children();
  for (Transform* child : children) {
    GameObject& c = child->gameObject();
    // Skips the whole subtree, not just this object.
    if (!c.activeSelf()) continue;
    UiFrame f = UiLayout::ChildFrame(frame, c);
    if (asDrawn)
      if (const Button* b = c.GetComponent<Button>(); b && b->drawScale() != 1) f = ScaledAboutCentre(f, b->drawScale());
    // Passes the shrunk frame down, so a button's label shrinks with it.
    WalkChildren(c, f, visit, asDrawn);
  }
}
}  // namespace

UiRect UiFrame::rect() const {
  Vec2 min = origin + Mul(scale, Mul(-pivot, size));
  float w = scale.x * size.x, h = scale.y * size.y;
  UiRect r{min.x, min.y, w, h};
  // A negative scale gives a negative extent: x 100 with width -40 becomes x 60 with width 40.
  if (r.width < 0) { r.x += r.width; r.width = -r.width; }
  if (r.height < 0) { r.y += r.height; r.height = -r.height; }
  return r;
}

UiFrame UiLayout::CanvasFrame(const Canvas& canvas) {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float f = canvas.scaleFactor();
  UiFrame frame;
  frame.origin = {w * 0.5f, h * 0.5f};
  frame.scale = {f, f};
  // Size is in canvas units: a 1920 x 1080 screen at factor 1.5 is 1280 x 720 units. The factor
  // must not be 0.
  frame.size = {w / f, h / f};
  frame.pivot = {0.5f, 0.5f};
  return frame;
}

UiFrame UiLayout::ChildFrame(const UiFrame& parent, const GameObject& child) {
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, position{0, 0}, sizeDelta{0, 0};
  if (auto* rt = child.GetComponent<RectTransform>()) {
    anchorMin = rt->anchorMin;
    anchorMax = rt->anchorMax;
    pivot = rt->pivot;
    position = rt->anchoredPosition;
    sizeDelta = rt->sizeDelta;
  }
  // Local coordinates count from the parent's pivot, so its lower-left corner is at -pivot * size.
  Vec2 parentMin = Mul(-parent.pivot, parent.size);
  Vec2 aMin = parentMin + Mul(anchorMin, parent.size);
  Vec2 aMax = parentMin + Mul(anchorMax, parent.size);
  Vec2 span = aMax - aMin;
  UiFrame f;
  // Equal anchors give a span of 0, so sizeDelta is the size itself; stretched over 200 units, a
  // sizeDelta of -20 leaves 180.
  f.size = {std::max(0.0f, span.x + sizeDelta.x), std::max(0.0f, span.y + sizeDelta.y)};
  f.pivot = pivot;
  Vec2 pivotPos = aMin + Mul(span, pivot) + position;
  Vec3 s = child.transform().localScale();
  // Only the parent's scale places the pivot; the child's own scale enters below, so scaling a
  // child leaves its pivot where it was.
  f.origin = parent.origin + Mul(parent.scale, pivotPos);
  f.scale = Mul(parent.scale, {s.x, s.y});
  return f;
}

std::optional<UiFrame> UiLayout::FrameOf(const GameObject& object) {
  // The chain from the object up to the outermost canvas above it.
  std::vector<const GameObject*> chain;
  const Canvas* root = nullptr;
  size_t rootIndex = 0;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    chain.push_back(&t->gameObject());
    if (auto* c = t->gameObject().GetComponent<Canvas>()) {
      // No break here: a canvas higher up replaces a nested one.
      root = c;
      rootIndex = chain.size() - 1;
    }
  }
  // Only the root is tested, so an inactive object below an active canvas still gets a frame.
  if (!root || !root->isActiveAndEnabled()) return std::nullopt;
  UiFrame frame = CanvasFrame(*root);
  // Starts just below the canvas: for button, panel, canvas the rootIndex is 2, and the panel (1)
  // then the button (0) are applied.
  for (size_t i = rootIndex; i-- > 0;) frame = ChildFrame(frame, *chain[i]);
  return frame;
}

std::optional<UiRect> UiLayout::ScreenRectOf(const GameObject& object) {
  auto f = FrameOf(object);
  if (!f) return std::nullopt;
  return f->rect();
}

std::vector<Canvas*> UiLayout::Canvases() {
  std::vector<Canvas*> all = GameObject::FindObjectsOfType<Canvas>();
  std::vector<Canvas*> roots;
  // Nested canvases are left out because the walk of their root already visits them.
  for (Canvas* c : all)
    if (Canvas::RootOf(c->gameObject()) == c) roots.push_back(c);
  // Stable, so canvases with equal sortingOrder keep the order they were found in.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void UiLayout::Walk(Canvas& canvas, const std::function<void(GameObject&, const UiFrame&)>& visit, bool asDrawn) {
  WalkChildren(canvas.gameObject(), CanvasFrame(canvas), visit, asDrawn);
}

}  // namespace eng
