/*
 * Flattens the active UI into a list of self-describing draw items, with sizes already converted
 * to pixels. Button tints are gathered first, because a button may colour a graphic elsewhere in
 * the tree; the canvases are then walked and each enabled image or text adds one item. The walk
 * order becomes the list order, so later items belong on top. Items point at their objects without
 * owning them.
 */
#include "engine/ui/UiDrawItems.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace eng {

void CollectUiDrawItems(std::vector<UiDrawItem>& out) {
  out.clear();
  std::vector<Canvas*> canvases = UiLayout::Canvases();
  // Tints of buttons by the graphic they colour (which may sit on another object).
  std::unordered_map<const Graphic*, Color> tints;
  for (Button* b : GameObject::FindObjectsOfType<Button>())
    if (Graphic* g = b->graphic()) tints[g] = b->stateColor();

  for (Canvas* canvas : canvases) {
    UiLayout::Walk(*canvas, [&](GameObject& go, const UiFrame& frame) {
      for (Graphic* g : go.GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        UiDrawItem item;
        item.object = &go;
        item.rect = frame.rect();
        item.color = g->color;
        if (auto it = tints.find(g); it != tints.end()) {
          const Color& t = it->second;
          item.color = {item.color.r * t.r, item.color.g * t.g, item.color.b * t.b, item.color.a * t.a};
        }
        if (auto* image = dynamic_cast<Image*>(g)) {
          item.kind = UiDrawKind::Image;
          item.sprite = image->sprite;
          item.filled = image->type == ImageType::Filled;
          item.fillMethod = image->fillMethod;
          // Other image types report a full amount, whatever cut is stored on them.
          item.fillAmount = item.filled ? image->fillAmount() : 1.0f;
          item.fillOrigin = image->fillOrigin;
          item.fillClockwise = image->fillClockwise;
          item.preserveAspect = image->preserveAspect;
          if (image->type == ImageType::Sliced)
            item.sliceBorderPixels = std::max(0.0f, image->sliceBorder * std::fabs(frame.scale.y));
        } else if (auto* text = dynamic_cast<Text*>(g)) {
          item.kind = UiDrawKind::Text;
          item.text = text->text;
          item.fontSizePixels = static_cast<float>(text->fontSize) * std::fabs(frame.scale.y);
          item.hAlign = text->horizontalAlignment();
          item.vAlign = text->verticalAlignment();
          item.wrap = text->wrap;
          item.lineSpacing = text->lineSpacing;
        } else {
          // A graphic that is neither image nor text yields no item.
          continue;
        }
        out.push_back(std::move(item));
      }
    });
  }
}

}  // namespace eng
