/*
 * Turns the laid-out canvases into a flat list of draw items, rebuilt from nothing on each call.
 * CollectUiDrawItems first maps graphics to their buttons' tints, then walks each canvas and fills
 * the fields common to both kinds: object, rect and tinted colour. The graphic's own Describe then
 * adds what is particular to an image or a text. List order is paint order.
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
namespace {
/// The soft patch under an image: its rect grown by `spread` pixels, lowered by a third of that.
UiDrawItem ShadowOf(const UiDrawItem& image, float spread) {
  UiDrawItem s;
  s.kind = UiDrawKind::Image;
  s.object = image.object;
  // With a spread of 10, an image at (50, 50) sized 100 x 40 gets a shadow at (40, 36.5) sized 120
  // x 60.
  s.rect = {image.rect.x - spread, image.rect.y - spread * 1.35f, image.rect.width + 2 * spread,
            image.rect.height + 2 * spread};
  s.color = {0, 0, 0, 0.55f * image.color.a};
  s.sprite = "Shadow";
  // The picture fades over 0.55 of its corner.
  s.sliceBorderPixels = spread / 0.55f;
  return s;
}
}  // namespace

void CollectUiDrawItems(std::vector<UiDrawItem>& out) {
  out.clear();
  std::vector<Canvas*> canvases = UiLayout::Canvases();
  // Tints of buttons by the graphic they colour (which may sit on another object).
  std::unordered_map<const Graphic*, Color> tints;
  // If two buttons colour the same graphic, the later one found sets its tint.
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
        // A mirrored element has a negative scale, while font sizes, borders and shadow spreads
        // need a positive one.
        const float pixelScale = std::fabs(frame.scale.y);
        // Pushed before its graphic so that it lies underneath; the tinted alpha is already in the
        // item, so a fading button fades its shadow too.
        if (g->dropShadow() > 0 && item.color.a > 0) out.push_back(ShadowOf(item, g->dropShadow() * pixelScale));
        g->Describe(item, pixelScale);
        out.push_back(std::move(item));
      }
    }, /*asDrawn=*/true);
  }
}

void Image::Describe(UiDrawItem& item, float pixelScale) const {
  item.kind = UiDrawKind::Image;
  item.sprite = sprite;
  item.filled = type == ImageType::Filled;
  item.fillMethod = fillMethod;
  item.fillAmount = item.filled ? fillAmount() : 1.0f;
  item.fillOrigin = fillOrigin;
  item.fillClockwise = fillClockwise;
  item.preserveAspect = preserveAspect;
  // Other image types leave the border at 0, which means stretched.
  if (type == ImageType::Sliced) item.sliceBorderPixels = std::max(0.0f, sliceBorder * pixelScale);
}

void Text::Describe(UiDrawItem& item, float pixelScale) const {
  item.kind = UiDrawKind::Text;
  item.text = text;
  item.fontSizePixels = static_cast<float>(fontSize) * pixelScale;
  item.hAlign = horizontalAlignment();
  item.vAlign = verticalAlignment();
  item.wrap = wrap;
  item.lineSpacing = lineSpacing;
}

}  // namespace eng
