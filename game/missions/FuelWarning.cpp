/*
 * Derives the low-fuel state from the gauge's fill each frame. Update colours the bar, times the
 * beep and passes the player's position to PointAtCan. That picks the nearest can, projects it
 * into the marker's parent area and sets the marker's anchors, after which KeepClear shifts the
 * marker off a HUD box it overlaps.
 */
#include "game/missions/FuelWarning.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FieldRange.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/Petrol.h"
#include "game/missions/VehicleControl.h"

namespace game {

void FuelWarning::Update() {
  eng::Image* b = bar.Get();
  KVR_GameController* c = KVR_GameController::instance.Get();
  if (!b || !c) return;
  // The bar's own colour is taken once, before the first blink can overwrite it.
  if (!haveCalm_) {
    calm_ = b->color;
    haveCalm_ = true;
  }
  eng::Vec3 player;
  const bool inPlay = GameManager::Instance().LevelInPlay() && c->isPetrolEnabled;
  const bool low = inPlay && b->fillAmount() < threshold;
  // Clears what an earlier warning left of the countdown, so the first beep does not have to wait.
  if (low && !low_) beepIn_ = 0;
  low_ = low;
  if (eng::Text* l = label.Get()) l->text = low ? "LOW FUEL" : "FUEL";
  const bool on = std::fmod(eng::Time::time(), 0.5f) < 0.25f;
  b->color = low && on ? eng::Color{0.9f, 0.16f, 0.12f, 1} : calm_;
  // Without the time scale test, a countdown already at 0 would beep while the game stands still.
  if (low && eng::Time::timeScale() > 0) {
    beepIn_ -= eng::Time::deltaTime();
    if (beepIn_ <= 0) {
      if (auto* beep = GetComponent<eng::AudioSource>()) beep->Play();
      beepIn_ = 2;
    }
  }
  if (low && missions::PlayerVehiclePosition(player)) PointAtCan(player);
  else if (marker) marker->gameObject().SetActive(false);
}

void FuelWarning::PointAtCan(const eng::Vec3& from) {
  eng::RectTransform* m = marker.Get();
  if (!m) return;
  // The nearest can still to be picked up (its model shown).
  const Petrol* best = nullptr;
  float bestD = 1e30f;
  for (const Petrol* can : eng::GameObject::FindObjectsOfType<Petrol>()) {
    const eng::Transform& t = can->transform();
    if (t.childCount() > 0 && !t.GetChild(0)->gameObject().activeSelf()) continue;
    const float d = eng::Vec3::Distance(t.position(), from);
    if (d < bestD) bestD = d, best = can;
  }
  eng::Camera* cam = eng::Camera::main();
  eng::Transform* parent = m->transform().parent();
  auto area = parent ? parent->gameObject().GetComponent<eng::RectTransform>() : nullptr;
  auto rect = area ? area->screenRect() : std::nullopt;
  // The area's width and height are divisors below, so a degenerate area hides the marker as a
  // missing can does.
  if (!best || !cam || !rect || rect->width < 1 || rect->height < 1) {
    m->gameObject().SetActive(false);
    return;
  }
  m->gameObject().SetActive(true);
  const eng::Vec3 sp = cam->WorldToScreenPoint(best->transform().position());
  // Shares of the parent area: in one that starts at 0 and is 1920 wide, a screen x of 480 gives
  // 0.25. Values outside 0 to 1 are kept, since they choose the arrow.
  float x = (sp.x - rect->x) / rect->width, y = (sp.y - rect->y) / rect->height;
  if (sp.z <= 0) {  // behind: at the bottom edge, on its side
    // The projection of a point behind the camera is mirrored, so 0.2 becomes 0.8.
    x = 1 - x;
    y = -1;
  }
  // Kept inside the middle of the screen: above the on-screen driving buttons and the opening's
  // keys, below the top bar and a level's hints, and whole at the sides.
  constexpr float kLeft = 0.1f, kRight = 0.9f, kLow = 0.42f;
  // The top bar and the hints take the top 225 units of the HUD (on a wide screen that is more
  // of its height).
  constexpr float kTopBand = 232;
  float high = 0.62f;
  if (const auto own = m->screenRect(); own && m->sizeDelta.y > 0) {
    const float unit = own->height / m->sizeDelta.y;
    // A marker 40 units high at unit 1 reserves 252: an area 1080 high allows 0.77, so 0.62 stays,
    // while one 600 high lowers it to 0.58. The floor at kLow keeps the clamp below valid.
    high = std::max(kLow, std::min(high, 1 - (kTopBand + m->sizeDelta.y * 0.5f) * unit / rect->height));
  }
  std::string arrow;
  if (x < kLeft) arrow = "< ";
  else if (x > kRight) arrow = " >";
  // A side arrow wins over up and down, except for a can behind, which gets the down arrow. Inside
  // the band no arrow is shown.
  if (y < kLow) arrow = arrow.empty() || sp.z <= 0 ? "v " : arrow;
  else if (y > high && arrow.empty()) arrow = "^ ";
  m->anchorMin = m->anchorMax = {std::clamp(x, kLeft, kRight), std::clamp(y, kLow, high)};
  m->anchoredPosition = {0, 0};
  // Has to follow the new anchors, because it measures the marker where it now stands.
  KeepClear(*m, *rect);
  if (eng::Text* t = markerText.Get()) {
    const std::string d = "FUEL " + std::to_string(static_cast<int>(std::lround(bestD))) + " m";
    t->text = arrow == " >" ? d + arrow : arrow + d;
  }
}

// Handles the first overlapping box in list order and stops; the new place is not tested against
// the other boxes.
void FuelWarning::KeepClear(eng::RectTransform& m, const eng::UiRect& area) {
  const auto mine = m.screenRect();
  if (!mine) return;
  for (const auto& ref : keepClearOf) {
    eng::RectTransform* other = ref.Get();
    if (!other || !other->gameObject().activeInHierarchy() || other == &m) continue;
    const auto r = other->screenRect();
    if (!r || r->x >= mine->xMax() || r->xMax() <= mine->x || r->y >= mine->yMax() || r->yMax() <= mine->y) continue;
    const float gap = mine->height * 0.15f;
    // For a marker 40 high and a box whose top is at 500, the gap is 6 and the centre 526. If the
    // marker's top, 546, would pass the area's top, it goes below the box instead.
    float centre = r->yMax() + gap + mine->height * 0.5f;
    if (centre + mine->height * 0.5f > area.yMax()) centre = r->y - gap - mine->height * 0.5f;
    m.anchorMin.y = m.anchorMax.y = (centre - area.y) / area.height;
    return;
  }
}

void FuelWarning::Reflect(eng::TypeBuilder<FuelWarning>& t) {
  t.Field("bar", &FuelWarning::bar)
      .Field("label", &FuelWarning::label)
      .Field("marker", &FuelWarning::marker)
      .Field("markerText", &FuelWarning::markerText)
      .Field("keepClearOf", &FuelWarning::keepClearOf)
      .Field("threshold", &FuelWarning::threshold, eng::InRange(0.0f, 1.0f));
}

}  // namespace game
