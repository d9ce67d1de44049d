// Rect layout of a UI element inside its parent: anchors, pivot, size and offset in canvas units.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiRect.h"

namespace eng {

/// The element's rectangle follows its parent's: the anchors mark points of the parent's
/// rect (0..1 on each axis); equal anchors pin the element to one point, spread anchors
/// stretch it. `sizeDelta` is the size beyond the anchors' span, `anchoredPosition` moves the
/// pivot from the anchors' reference point. The object's local scale scales the rect about
/// its pivot (and its children with it); rotation does not apply to UI rects.
class RectTransform final : public Component {
 public:
  static void Reflect(TypeBuilder<RectTransform>& t);
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  /// Sets both anchors (a point anchor).
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
  /// Stretches over the whole parent rect with the given insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  /// Where the element is on screen now, in pixels (origin bottom-left); nothing when the
  /// object is not under a canvas.
  std::optional<UiRect> screenRect() const;
  /// Size of the rect in canvas units (before scaling to pixels).
  Vec2 rectSize() const;

  /// Scene-file shorthands for the common layouts, expanded into the fields above:
  /// `"stretch": m` (or `[left, bottom, right, top]`, or `true`) covers the parent less the
  /// margins; `"anchor": "TopLeft"` (any corner, edge middle or "Center") with `"size": [w, h]`
  /// and `"margin": m` or `[x, y]` pins the rect there, pivot on the anchor, `margin` in from
  /// the edges; `"anchor": "TopStretch"` (Bottom/Left/RightStretch) is a bar along that edge,
  /// `"size"` its thickness, `"margin"` m or `[sides, edge]`. Fields written next to a
  /// shorthand win over it.
  static bool ExpandShorthand(const Json& entry, Json& expanded, std::string& error);
};

}  // namespace eng
