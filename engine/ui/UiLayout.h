// Rect layout of the canvases: where each UI element is on screen, and walks over them in
// drawing order (canvases by sorting order, then parents before children, in child order).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Canvas;
class GameObject;

/// An element's local space mapped to the screen: screen = origin + scale * local, where the
/// local origin is the element's pivot and its rect spans -pivot * size .. (1 - pivot) * size.
struct UiFrame {
  Vec2 origin;
  Vec2 scale{1, 1};
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  /// The element's rect in screen pixels, origin bottom-left.
  UiRect rect() const;
};

class UiLayout {
 public:
  /// Nothing when the object is not under an active canvas.
  static std::optional<UiFrame> FrameOf(const GameObject& object);
  static std::optional<UiRect> ScreenRectOf(const GameObject& object);
  /// Active, enabled root canvases of the loaded scenes, in drawing order.
  static std::vector<Canvas*> Canvases();
  /// Visits the canvas object and every active object below it, parents first. `asDrawn`
  /// gives the frames as they are drawn: a pressed button (and what is on it) a little smaller
  /// about its centre; presses and the focus keep the laid-out frames.
  static void Walk(Canvas& canvas, const std::function<void(GameObject&, const UiFrame&)>& visit,
                   bool asDrawn = false);
  /// The frame of a child laid out in its parent's frame (objects without a RectTransform
  /// stretch over their parent).
  static UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);
  /// The frame of a root canvas: the whole screen.
  static UiFrame CanvasFrame(const Canvas& canvas);
};

}  // namespace eng
