/*
 * Ties the map, its items and its layer record to the type names under which the engine's registry
 * knows them.
 */
#include "kits/minimap/RegisterMiniMap.h"

#include "engine/core/GameObject.h"
#include "kits/minimap/MiniMap.h"
#include "kits/minimap/MiniMapItem.h"
#include "kits/minimap/MiniMapWays.h"

namespace kits {

void RegisterMiniMapTypes() {
  eng::RegisterComponent<MiniMap>("MiniMap");
  eng::RegisterComponent<MiniMapItem>("MiniMapItem");
  eng::RegisterRecord<MiniMapLayer>("MiniMapLayer");
}

}  // namespace kits
