// The corner map: a UI element that centres on a target object, turns with it (its heading
// points up), draws the ground's ways (`ways`) and shows a marker for every map item in range.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "kits/minimap/MiniMapWays.h"

namespace kits {

class MiniMapItem;

class MiniMap final : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<MiniMap>& t);

  /// The object the map follows (the player's vehicle).
  eng::Ref<eng::GameObject> target;
  /// World units from the centre of the map to its rim.
  float worldRadius = 80;
  /// Above 0 the map zooms out with the target's speed: its range is at least the distance
  /// covered in this many seconds (an aeroplane sees its next target sooner).
  float zoomSeconds = 0;
  /// The kinds of ground drawn under the markers (roads, trails, water), by material.
  std::vector<MiniMapLayer> ways;
  /// The target's heading points up; off: north (+Z) is up.
  bool rotateWithTarget = true;
  /// Seconds a marker takes to fade out when its item is removed without the immediate flag.
  float removeFadeTime = 0.5f;
  /// Marker of the target in the centre.
  std::string targetIcon = "Arrow";
  eng::Color targetColor = eng::Color::White();
  float targetSize = 22;

  /// The map follows `object` from now on (nullptr: the map shows nothing but itself).
  void SetTarget(eng::GameObject* object);
  /// Removes `item` from this map: its marker goes at once when `immediate`, else it fades.
  void RemoveItem(MiniMapItem* item, bool immediate);

  /// The marker object of `item` on this map, or nullptr (not in range, removed, faded out).
  eng::GameObject* MarkerOf(const MiniMapItem& item) const;
  /// Markers drawn now (the target's excluded).
  int visibleMarkerCount() const;
  /// Where `world` lies on the map, in canvas units from its centre.
  eng::Vec2 MapPoint(eng::Vec3 world) const;
  /// World units from the centre to the rim now (worldRadius, or more when zoomed out).
  float range() const { return std::max(worldRadius, zoomSeconds * speed_); }
  /// The pieces of ground drawn and the dabs that drew them in the last frame.
  const MiniMapWays& drawnWays() const { return ways_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Items of the loaded scenes register themselves with every map.
  static void ItemAdded(MiniMapItem& item);
  static void ItemRemoved(MiniMapItem& item, bool immediate);

 private:
  void Follow(eng::GameObject* target);
  struct Marker {
    eng::Ref<MiniMapItem> item;
    eng::Ref<eng::GameObject> object;
    float fading = -1;  // seconds left of the fade; below 0: not fading
  };
  Marker* Find(const MiniMapItem& item);
  const Marker* Find(const MiniMapItem& item) const;
  eng::GameObject* MakeMarker(const std::string& name, const std::string& icon, eng::Color color,
                              float size);
  float RimRadius() const;

  std::vector<Marker> markers_;
  eng::Ref<eng::GameObject> targetMarker_;
  MiniMapWays ways_;
  eng::Ref<eng::GameObject> waysTarget_;  // the target the ways were gathered for
  float gatherIn_ = 0;                     // seconds to the next look for new pieces
  eng::Vec3 lastTargetPosition_;
  float speed_ = 0;  // smoothed speed of the target
  bool warnedNoTarget_ = false;
  float untargeted_ = 0;  // seconds drawn without a target
};

}  // namespace kits
