/*
 * Refreshes the flight readouts after the frame's updates: speed and height go into their texts,
 * then a marker on the screen and a beacon in the world are moved to the next target. Both get
 * that target from NextTarget, which searches the list afresh on each call, so no progress is
 * stored and switching a target off is enough to move them on. Without an aeroplane the texts show
 * dashes and both pointers are hidden.
 */
#include "kits/flight/FlightHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/Camera.h"
#include "kits/minimap/MiniMapItem.h"
#include "kits/flight/FlightController.h"
#include "kits/vehicles/Autopilot.h"

namespace kits {

// The cast gives null when the player's vehicle is of another kind, as well as when there is none,
// so callers need just one null test.
FlightController* FlightHud::PlayerAeroplane() { return dynamic_cast<FlightController*>(Autopilot::PlayerVehicle()); }

void FlightHud::LateUpdate() {
  FlightController* plane = PlayerAeroplane();
  if (eng::Text* t = speedText.Get()) {
    // Rolling backwards reads as 0, not as a negative speed. 30 m/s times 3.6 shows as 108 km/h.
    t->text = plane ? "SPEED " + std::to_string(static_cast<int>(std::lround(std::max(0.0f, plane->airSpeed()) * 3.6f))) +
                          " km/h"
                    : "SPEED --";
  }
  if (eng::Text* t = heightText.Get()) {
    t->text = plane ? "HEIGHT " + std::to_string(static_cast<int>(std::lround(std::max(0.0f, plane->transform().position().y)))) +
                          " m"
                    : "HEIGHT --";
  }
  ShowMarker(plane);
  PlaceBeacon(plane ? NextTarget() : nullptr);
}

void FlightHud::PlaceBeacon(eng::GameObject* target) {
  if (!beacon) return;
  // Built once, when the first target turns up, and from then on only moved and switched on or
  // off.
  if (!beacon_ && target) {
    // A pillar of light over the target, seen from far off, and its dot on the mini-map.
    eng::GameObject* b = eng::GameObject::Create("TargetBeacon");
    b->transform().SetLocalScale({4, 35, 4});  // 70 m tall
    auto* r = b->AddComponent<eng::MeshRenderer>();
    r->mesh = eng::PrimitiveMesh::Cylinder;
    eng::Material glow;
    glow.name = "Beacon";
    glow.color = {1.0f, 0.35f, 0.85f, 1};
    glow.unlit = true;
    r->SetMaterials({glow});
    auto* item = b->AddComponent<MiniMapItem>();
    item->color = {1.0f, 0.35f, 0.85f, 1};
    item->size = 20;
    item->clampToBorder = true;
    beacon_ = b;
  }
  eng::GameObject* b = beacon_.Get();
  if (!b) return;
  b->SetActive(target != nullptr);
  // The centre is raised by half the pillar's height plus 8 m: over a target at 100 m it reaches
  // from 108 to 178 m.
  if (target) b->transform().SetPosition(target->transform().position() + eng::Vec3{0, 8 + 35, 0});  // clear above it
}

int FlightHud::NextTargetIndex() const {
  for (size_t i = 0; i < targets.size(); ++i)
    if (eng::GameObject::Find(targets[i])) return static_cast<int>(i);
  return -1;
}

eng::GameObject* FlightHud::NextTarget() const {
  const int i = NextTargetIndex();
  return i < 0 ? nullptr : eng::GameObject::Find(targets[static_cast<size_t>(i)]);
}

void FlightHud::ShowMarker(FlightController* plane) {
  eng::RectTransform* m = marker.Get();
  if (!m) return;
  eng::GameObject* target = plane ? NextTarget() : nullptr;
  eng::Camera* cam = eng::Camera::main();
  eng::Transform* parent = m->transform().parent();
  auto area = parent ? parent->gameObject().GetComponent<eng::RectTransform>() : nullptr;
  auto rect = area ? area->screenRect() : std::nullopt;
  // Without a plane the target is null too, so this exit also covers the plane pointer used for
  // the distance below. The size test keeps the divisions by width and height sound.
  if (!target || !cam || !rect || rect->width < 1 || rect->height < 1) {
    m->gameObject().SetActive(false);
    return;
  }
  m->gameObject().SetActive(true);
  const eng::Vec3 at = target->transform().position();
  eng::Vec3 sp = cam->WorldToScreenPoint(at);
  float x = (sp.x - rect->x) / rect->width, y = (sp.y - rect->y) / rect->height;
  if (sp.z <= 0) {
    // Behind the camera: the side it lies on, at the bottom edge.
    x = 1 - x;
    // Any value under minY would do: it forces the clamp to the bottom edge and picks the down
    // arrow.
    y = -1;
  }
  // Kept clear of the readouts along the top.
  const float minX = 0.08f, maxX = 0.92f, minY = 0.12f;
  float maxY = 0.78f;
  // ... and below this readout, whatever the screen's shape.
  if (auto* own = gameObject().GetComponent<eng::RectTransform>())
    if (auto box = own->screenRect(), mark = m->screenRect(); box && mark)
      maxY = std::min(maxY, (box->y - mark->height / 2 - 6 - rect->y) / rect->height);
  std::string arrow;
  if (x < minX) arrow = "< ";
  else if (x > maxX) arrow = " >";
  // Behind the camera the down arrow replaces a side arrow; in front, a side arrow already chosen
  // is kept at a corner.
  if (y < minY) arrow = sp.z <= 0 || arrow.empty() ? "v " : arrow;
  else if (y > maxY && arrow.empty()) arrow = "^ ";
  // With both anchors on one point the marker sits at that fraction of its parent, whatever the
  // parent's size.
  m->anchorMin = m->anchorMax = {std::clamp(x, minX, maxX), std::clamp(y, minY, maxY)};
  m->anchoredPosition = {0, 0};
  if (eng::Text* t = markerText.Get()) {
    const int metres = static_cast<int>(std::lround(eng::Vec3::Distance(at, plane->transform().position())));
    const std::string d = std::to_string(metres) + " m";
    t->text = arrow == " >" ? d + arrow : arrow + d;
  }
}

void FlightHud::Reflect(eng::TypeBuilder<FlightHud>& t) {
  t.Field("speedText", &FlightHud::speedText)
      .Field("heightText", &FlightHud::heightText)
      .Field("marker", &FlightHud::marker)
      .Field("markerText", &FlightHud::markerText)
      .Field("beacon", &FlightHud::beacon)
      .Field("targets", &FlightHud::targets);
}

}  // namespace kits
