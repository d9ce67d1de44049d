#include "kits/minimap/MiniMapItem.h"

#include "kits/minimap/MiniMap.h"

namespace kits {

void MiniMapItem::Awake() { MiniMap::ItemAdded(*this); }

void MiniMapItem::OnDestroy() {
  if (!removed_) MiniMap::ItemRemoved(*this, true);
}

void MiniMapItem::DestroyItem(bool immediate) {
  if (removed_ && (immediate_ || !immediate)) return;
  removed_ = true;
  immediate_ = immediate;
  MiniMap::ItemRemoved(*this, immediate);
}

}  // namespace kits
