// What the renderer draws of the UI this frame: one item per visible image or text, in drawing
// order (canvases by sorting order, parents before children), with rects in screen pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace eng {

class GameObject;

enum class UiDrawKind { Image, Text };

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;
  const GameObject* object = nullptr;
  UiRect rect;  ///< pixels, origin bottom-left
  Color color;  ///< the graphic's colour times its button's state tint

  // Images.
  std::string sprite;  ///< empty: a plain colour patch
  bool filled = false; ///< cut by the fill below
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float sliceBorderPixels = 0;  ///< sliced: the kept corners' size on screen; 0 stretched

  // Texts.
  std::string text;
  float fontSizePixels = 14;
  int hAlign = 0;  ///< 0 left, 1 centre, 2 right
  int vAlign = 0;  ///< 0 top, 1 middle, 2 bottom
  bool wrap = true;
  float lineSpacing = 1;
};

/// Fills `out` (cleared first) with the visible UI elements of the loaded scenes.
void CollectUiDrawItems(std::vector<UiDrawItem>& out);

}  // namespace eng
