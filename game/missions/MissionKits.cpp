/*
 * Passes mission events on to the coin-flight and mini-map kits. The kit is looked up again on
 * each call and no state is kept.
 */
#include "game/missions/MissionKits.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kits/collect/CollectAnimation.h"
#include "kits/minimap/MiniMap.h"
#include "kits/minimap/MiniMapItem.h"

namespace game::missions {

// A missing coin kit is logged; the two mini-map calls below stay silent instead.
void FlyCoins(int quantity, eng::Vec2 screenPoint) {
  kits::CollectAnimation* kit = kits::CollectAnimation::instance();
  if (!kit) {
    eng::Debug::LogWarning("Coin: the scene has no coin-flight kit; no icons fly");
    return;
  }
  kit->Collect(quantity, screenPoint);
}

void RemoveMapItem(eng::GameObject& owner) {
  if (auto* item = owner.GetComponent<kits::MiniMapItem>()) item->DestroyItem(true);
}

// A null target is still handed to the map.
void PointMiniMap(eng::GameObject* miniMap, eng::GameObject* target) {
  if (!miniMap) return;
  if (auto* map = miniMap->GetComponent<kits::MiniMap>()) map->SetTarget(target);
}

}  // namespace game::missions
