/*
 * Keeps a flat map centred on a target, with one marker for each known item. Items and maps find
 * each other through two lists shared by the whole program: an item's arrival is only noted there,
 * and each map makes the marker in its next LateUpdate, while a removal is passed to the maps at
 * once. LateUpdate first lets Follow draw the ways, then adds missing markers, and finally fades,
 * places or hides each one. MapPoint and RimRadius set the scale for all markers, measured from
 * the target at the centre.
 */
#include "kits/minimap/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldRange.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/minimap/MiniMapItem.h"

namespace kits {
namespace {

std::vector<eng::Ref<MiniMap>>& Maps() {
  // Never destroyed: a scene unloaded while the program exits still finds them.
  static auto* maps = new std::vector<eng::Ref<MiniMap>>;
  return *maps;
}
std::vector<eng::Ref<MiniMapItem>>& Items() {
  static auto* items = new std::vector<eng::Ref<MiniMapItem>>;
  return *items;
}
template <typename T>
void Prune(std::vector<eng::Ref<T>>& list) {
  // A Ref whose object is gone tests false. The order of the remaining entries is kept.
  list.erase(std::remove_if(list.begin(), list.end(), [](const eng::Ref<T>& r) { return !r; }), list.end());
}

}  // namespace

// No marker is made here. An item listed twice still gets a single marker per map, because
// LateUpdate looks for an existing one first.
void MiniMap::ItemAdded(MiniMapItem& item) {
  Prune(Items());
  Items().push_back(&item);
}

void MiniMap::ItemRemoved(MiniMapItem& item, bool immediate) {
  Prune(Maps());
  for (auto& map : Maps()) map->RemoveItem(&item, immediate);
  // An item removed with a fade stays listed, and LateUpdate passes over it because removed() is
  // true. Only an immediate removal takes it off the list here.
  if (immediate) {
    auto& items = Items();
    items.erase(std::remove(items.begin(), items.end(), eng::Ref<MiniMapItem>(&item)), items.end());
  }
}

void MiniMap::Awake() {
  if (!GetComponent<eng::RectTransform>()) {
    eng::Debug::LogError("MiniMap on '" + gameObject().name() +
                         "' needs a RectTransform under a Canvas; the map stays empty");
    // This exit comes before the map is listed, so ItemRemoved does not call a map that has no
    // rectangle to draw in.
    SetEnabled(false);
    return;
  }
  Prune(Maps());
  Maps().push_back(this);
  targetMarker_ = MakeMarker("Target", targetIcon, targetColor, targetSize);
  targetMarker_->SetActive(false);
}

void MiniMap::OnDestroy() {
  auto& maps = Maps();
  maps.erase(std::remove(maps.begin(), maps.end(), eng::Ref<MiniMap>(this)), maps.end());
}

void MiniMap::SetTarget(eng::GameObject* object) { target = object; }

eng::GameObject* MiniMap::MakeMarker(const std::string& name, const std::string& icon, eng::Color color,
                                     float size) {
  eng::GameObject* go = eng::GameObject::CreateIn(gameObject().scene(), name);
  go->transform().SetParent(&transform(), false);
  auto* rt = go->AddComponent<eng::RectTransform>();
  rt->sizeDelta = {size, size};
  auto* img = go->AddComponent<eng::Image>();
  img->sprite = icon.empty() ? "Circle" : icon;
  img->color = color;
  img->raycastTarget = false;
  return go;
}

// The pointer leads into markers_, so it must not be kept across an insertion or erasure there.
MiniMap::Marker* MiniMap::Find(const MiniMapItem& item) {
  for (auto& m : markers_)
    if (m.item.Get() == &item) return &m;
  return nullptr;
}
const MiniMap::Marker* MiniMap::Find(const MiniMapItem& item) const {
  return const_cast<MiniMap*>(this)->Find(item);
}

// A negative `fading` means the marker is not being removed. A second call during a fade does not
// restart it, and with removeFadeTime at 0 the marker goes in the next LateUpdate.
void MiniMap::RemoveItem(MiniMapItem* item, bool immediate) {
  if (!item) return;
  Marker* m = Find(*item);
  if (!m) {
    if (immediate || !item->removed()) return;
    // Not drawn yet: nothing to fade, it simply never appears.
    return;
  }
  if (immediate) {
    if (m->object) eng::GameObject::Destroy(m->object.Get());
    markers_.erase(markers_.begin() + (m - markers_.data()));
  } else if (m->fading < 0) {
    m->fading = std::max(0.0f, removeFadeTime);
  }
}

eng::GameObject* MiniMap::MarkerOf(const MiniMapItem& item) const {
  const Marker* m = Find(item);
  if (!m || !m->object || !m->object->activeSelf()) return nullptr;
  return m->object.Get();
}

int MiniMap::visibleMarkerCount() const {
  int n = 0;
  for (const auto& m : markers_)
    if (m.object && m.object->activeSelf()) ++n;
  return n;
}

// Half the shorter side less a margin of 6: a map of 200 by 160 has a rim at 74. A missing or tiny
// rectangle gives 0.
float MiniMap::RimRadius() const {
  auto* rt = GetComponent<eng::RectTransform>();
  eng::Vec2 size = rt ? rt->rectSize() : eng::Vec2{0, 0};
  return std::max(0.0f, std::min(size.x, size.y) * 0.5f - 6.0f);
}

// Height is ignored, as both axes lie flat. With a rim of 74 and a range of 100, a point 50 m
// ahead of the target lands at (0, 37). With no target, or a range of 0, every point falls on the
// centre.
eng::Vec2 MiniMap::MapPoint(eng::Vec3 world) const {
  eng::GameObject* t = target.Get();
  if (!t) return {0, 0};
  eng::Vec3 offset = world - t->transform().position();
  eng::Vec3 right = eng::Vec3::Right(), forward = eng::Vec3::Forward();
  if (rotateWithTarget) {
    float yaw = t->transform().eulerAngles().y * eng::kDeg2Rad;
    // The target's own right and forward on the ground: at a yaw of 90 degrees forward is world
    // +x, so what lies that way appears at the top.
    right = {std::cos(yaw), 0, -std::sin(yaw)};
    forward = {std::sin(yaw), 0, std::cos(yaw)};
  }
  const float r = range();
  float scale = r > 0 ? RimRadius() / r : 0;
  return {eng::Vec3::Dot(offset, right) * scale, eng::Vec3::Dot(offset, forward) * scale};
}

void MiniMap::LateUpdate() {
  eng::GameObject* t = target.Get();
  // Unscaled time, so the wait also runs while the game's time stands still. The warning is given
  // once, which leaves a target set shortly after the start time to arrive.
  if (!t) untargeted_ += eng::Time::unscaledDeltaTime();
  if (!t && !warnedNoTarget_ && untargeted_ > 1.0f) {
    warnedNoTarget_ = true;
    eng::Debug::LogWarning("MiniMap on '" + gameObject().name() + "' has no target to follow");
  }
  if (targetMarker_) targetMarker_->SetActive(t != nullptr);
  Follow(t);

  // New items get a marker; removed ones never do.
  Prune(Items());
  for (auto& ref : Items()) {
    MiniMapItem* item = ref.Get();
    if (item->removed() || Find(*item)) continue;
    Marker m;
    m.item = item;
    m.object = MakeMarker("Item " + item->gameObject().name(), item->icon, item->color, item->size);
    markers_.push_back(m);
  }

  float rim = RimRadius();
  float dt = eng::Time::unscaledDeltaTime();
  for (size_t i = 0; i < markers_.size();) {
    Marker& m = markers_[i];
    MiniMapItem* item = m.item.Get();
    // Either the item went away without a removal call or the marker's object was destroyed. In
    // the second case a listed item gets a new marker in the next LateUpdate.
    if (!item || !m.object) {
      if (m.object) eng::GameObject::Destroy(m.object.Get());
      markers_.erase(markers_.begin() + static_cast<long>(i));
      // No step forward after an erase: the next marker has moved into this index.
      continue;
    }
    float alpha = 1;
    if (m.fading >= 0) {
      m.fading -= dt;
      if (m.fading <= 0) {
        eng::GameObject::Destroy(m.object.Get());
        markers_.erase(markers_.begin() + static_cast<long>(i));
        continue;
      }
      // With a fade time of 0.5 s and 0.2 s left, the marker is drawn at 0.4 of the item's own
      // alpha.
      alpha = removeFadeTime > 0 ? m.fading / removeFadeTime : 0;
    }
    bool show = t && item->isActiveAndEnabled();
    eng::Vec2 p = show ? MapPoint(item->transform().position()) : eng::Vec2{0, 0};
    float d = p.Magnitude();
    if (show && d > rim) {
      // Pulled back along its own direction: with a rim of 75, a point at (90, 120) is 150 out and
      // moves to (45, 60). Items that do not clamp are hidden beyond the rim.
      if (item->clampToBorder && d > 0) p = p * (rim / d);
      else show = false;
    }
    m.object->SetActive(show);
    if (show) {
      m.object->GetComponent<eng::RectTransform>()->anchoredPosition = p;
      auto* img = m.object->GetComponent<eng::Image>();
      // Copied afresh each frame, so the fade does not multiply into itself and a changed item
      // colour shows. Icon and size are read only when the marker is made.
      img->color = item->color;
      img->color.a *= alpha;
    }
    ++i;
  }
  // The target's marker is drawn above the items.
  if (targetMarker_) targetMarker_->transform().SetAsLastSibling();
}

void MiniMap::Follow(eng::GameObject* t) {
  const float dt = eng::Time::deltaTime();
  if (!t) {
    ways_.Hide();
    // Forgetting the target makes the next one count as new, even if it is the same object.
    waysTarget_ = nullptr;
    speed_ = 0;
    return;
  }
  const eng::Vec3 p = t->transform().position();
  // A new target starts from its own position; measured from the old one's, the jump between them
  // would read as a huge speed. Zeroing gatherIn_ also has the ways gathered at once.
  if (waysTarget_.Get() != t) {
    lastTargetPosition_ = p;
    speed_ = 0;
    gatherIn_ = 0;
  } else if (dt > 0) {
    // Eased over about half a second, so a bump or a hand-over does not make the map jump.
    const float raw = eng::Vec3::Distance(p, lastTargetPosition_) / dt;
    // Steps of 0.02 s each close 4% of the gap; the cap at 1 stops a long frame from overshooting.
    speed_ += (raw - speed_) * std::min(1.0f, dt * 2);
    lastTargetPosition_ = p;
  }
  // Pieces shown later (a level placed, a stretch opened) are found within a second.
  gatherIn_ -= eng::Time::unscaledDeltaTime();
  if (waysTarget_.Get() != t || gatherIn_ <= 0) {
    ways_.Gather(ways);
    // Set only after both comparisons with the old target above, which need its previous value.
    waysTarget_ = t;
    gatherIn_ = 1;
  }
  ways_.Draw(*this, RimRadius());
}

void MiniMap::Reflect(eng::TypeBuilder<MiniMap>& t) {
  t.Field("target", &MiniMap::target)
      .Field("worldRadius", &MiniMap::worldRadius, eng::AboveAndUpTo(0.0f, 100000.0f))
      .Field("zoomSeconds", &MiniMap::zoomSeconds, eng::InRange(0.0f, 600.0f))
      .Field("ways", &MiniMap::ways)
      .Field("rotateWithTarget", &MiniMap::rotateWithTarget)
      .Field("removeFadeTime", &MiniMap::removeFadeTime, eng::InRange(0.0f, 60.0f))
      .Field("targetIcon", &MiniMap::targetIcon)
      .Field("targetColor", &MiniMap::targetColor)
      .Field("targetSize", &MiniMap::targetSize)
      .Method("SetTarget", &MiniMap::SetTarget);
}

}  // namespace kits
