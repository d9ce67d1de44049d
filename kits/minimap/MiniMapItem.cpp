/*
 * Announces an item to the maps when it awakes and withdraws it on destruction or on request,
 * remembering how it was withdrawn.
 */
#include "kits/minimap/MiniMapItem.h"

#include "engine/core/FieldRange.h"
#include "kits/minimap/MiniMap.h"

namespace kits {

void MiniMapItem::Awake() { MiniMap::ItemAdded(*this); }

void MiniMapItem::OnDestroy() {
  if (!removed_) MiniMap::ItemRemoved(*this, true);
}

void MiniMapItem::DestroyItem(bool immediate) {
  // A second call passes only when it turns a fading removal into an immediate one.
  if (removed_ && (immediate_ || !immediate)) return;
  removed_ = true;
  immediate_ = immediate;
  MiniMap::ItemRemoved(*this, immediate);
}

void MiniMapItem::Reflect(eng::TypeBuilder<MiniMapItem>& t) {
  t.Field("color", &MiniMapItem::color)
      .Field("icon", &MiniMapItem::icon)
      .Field("size", &MiniMapItem::size, eng::AboveAndUpTo(0.0f, 1000.0f))
      .Field("clampToBorder", &MiniMapItem::clampToBorder)
      .Method("DestroyItem", &MiniMapItem::DestroyItem);
}

}  // namespace kits
