/*
 * Moves reward icons over the UI by hand, frame by frame, from a start point to the coin display.
 * Collect, Throw and ThrowFrom check the setup, find the start in screen pixels and pass it to
 * Launch, which creates the icon objects and stores a path for each in icons_. Update ages those
 * records through an opening phase, a scatter or a toss, and then a curved flight. When one lands,
 * Arrive counts it, restarts the display's bump and runs the actions and listeners. OnDisable
 * settles the records that are left.
 */
#include "kits/collect/CollectAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldRange.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace kits {
namespace {

constexpr float kBurstTime = 0.2f;    // a collected batch scatters for this long
constexpr float kThrowTime = 0.45f;   // thrown items fall for this long
constexpr float kThrowGravity = -1400.0f;
constexpr float kBumpTime = 0.15f;

std::vector<eng::Ref<CollectAnimation>>& Live() {
  // Never destroyed: a scene unloaded while the program exits still finds it.
  static auto* list = new std::vector<eng::Ref<CollectAnimation>>;
  return *list;
}

float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
float EaseInOut(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

}  // namespace

// An active, enabled kit wins over an earlier one that is switched off. With none active, the
// first surviving entry is returned, so the caller may get a disabled kit.
CollectAnimation* CollectAnimation::instance() {
  auto& live = Live();
  // Awake only adds to the list, so entries whose component is gone are dropped here before one is
  // dereferenced.
  live.erase(std::remove_if(live.begin(), live.end(), [](auto& r) { return !r; }), live.end());
  for (auto& r : live)
    if (r->isActiveAndEnabled()) return r.Get();
  return live.empty() ? nullptr : live.front().Get();
}

void CollectAnimation::Awake() {
  Live().push_back(this);
}

// Must pass before Launch or ScreenPointOf runs, because ToLocal and ScreenPointOf use this
// object's RectTransform without a null test. `what` only names the request in the log.
bool CollectAnimation::Ready(const char* what) {
  if (!GetComponent<eng::RectTransform>() || !eng::Canvas::RootOf(gameObject())) {
    eng::Debug::LogError(std::string("CollectAnimation on '") + gameObject().name() +
                         "' is not a UI element under a Canvas; " + what + " is not shown");
    return false;
  }
  if (!display || !display->GetComponent<eng::RectTransform>()) {
    eng::Debug::LogError(std::string("CollectAnimation on '") + gameObject().name() +
                         "' has no coin display to fly to; " + what + " is not shown");
    return false;
  }
  return true;
}

// Converts pixels to canvas units measured from this element's rect origin. With the rect at x =
// 100 and a scale factor of 2, screen x = 300 becomes 100.
eng::Vec2 CollectAnimation::ToLocal(eng::Vec2 screen) const {
  auto r = GetComponent<eng::RectTransform>()->screenRect().value_or(eng::UiRect{});
  eng::Canvas* canvas = eng::Canvas::RootOf(gameObject());
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // Written as a negation so that a NaN scale is replaced too, not only zero or a negative one.
  if (!(scale > 0)) scale = 1;
  return {(screen.x - r.x) / scale, (screen.y - r.y) / scale};
}

// Update asks again each frame, so icons follow a display that moves. Without a rect to aim at,
// the target is the screen origin.
eng::Vec2 CollectAnimation::DisplayPoint() const {
  auto* rt = display ? display->GetComponent<eng::RectTransform>() : nullptr;
  auto r = rt ? rt->screenRect() : std::nullopt;
  return ToLocal(r ? r->center() : eng::Vec2{0, 0});
}

void CollectAnimation::Collect(int quantity, eng::Vec2 screenPoint) {
  if (quantity <= 0 || !Ready("the coin flight")) return;
  Launch(quantity, screenPoint, false);
}

void CollectAnimation::Throw(int quantity) {
  if (!popPosition) {
    eng::Debug::LogError("CollectAnimation on '" + gameObject().name() + "' has no pop position to throw from");
    return;
  }
  if (quantity <= 0 || !Ready("the throw")) return;
  // A UI pop position throws from its rect; a world one from where the camera sees it.
  auto* rt = popPosition->GetComponent<eng::RectTransform>();
  auto rect = rt ? rt->screenRect() : std::nullopt;
  Launch(quantity, rect ? rect->center() : ScreenPointOf(popPosition->transform().position()), true);
}

void CollectAnimation::ThrowFrom(int quantity, eng::Vec3 worldPosition) {
  if (quantity <= 0 || !Ready("the throw")) return;
  Launch(quantity, ScreenPointOf(worldPosition), true);
}

eng::Vec2 CollectAnimation::ScreenPointOf(eng::Vec3 world) const {
  if (eng::Camera* cam = eng::Camera::main()) {
    eng::Vec3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  auto own = GetComponent<eng::RectTransform>()->screenRect().value_or(eng::UiRect{});
  return own.center();
}

void CollectAnimation::Launch(int quantity, eng::Vec2 screenPoint, bool thrown) {
  // The cap also limits arrivals: a request for 100 with maxIcons at 25 launches 25 icons and adds
  // 25 to launched_.
  int n = std::min(quantity, std::max(1, maxIcons));
  eng::Vec2 start = ToLocal(screenPoint);
  for (int i = 0; i < n; ++i) {
    eng::GameObject* go = eng::GameObject::CreateIn(gameObject().scene(), "Coin Icon");
    go->transform().SetParent(&transform(), false);
    auto* rt = go->AddComponent<eng::RectTransform>();
    // Both anchors sit at the parent's origin, the point ToLocal measures from, so its results can
    // be used as anchoredPosition unchanged.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->sizeDelta = {iconSize, iconSize};
    rt->anchoredPosition = start;
    auto* img = go->AddComponent<eng::Image>();
    img->sprite = icon;
    img->color = color;
    img->raycastTarget = false;
    Icon ic;
    ic.object = go;
    ic.start = start;
    ic.thrown = thrown;
    // The delay holds back the flight, not the opening phase: a batch bursts together and leaves
    // one by one. At a stagger of 0.07 the fifth icon waits 0.28 s.
    ic.delay = static_cast<float>(i) * std::max(0.0f, stagger);
    float angle = eng::Random::Range(0.0f, 2 * eng::kPi);
    if (thrown) {
      // Up and out, like coins spilling from a chest.
      float a = eng::Random::Range(0.15f * eng::kPi, 0.85f * eng::kPi);
      float speed = eng::Random::Range(420.0f, 640.0f);
      ic.velocity = {std::cos(a) * speed, std::sin(a) * speed};
    } else {
      // The square root spreads the icons evenly over the area instead of crowding the middle. A
      // spread of 55 gives radii from about 25 to 55.
      float r = spread * std::sqrt(eng::Random::Range(0.2f, 1.0f));
      ic.burst = start + eng::Vec2{std::cos(angle) * r, std::sin(angle) * r};
    }
    icons_.push_back(ic);
  }
  launched_ += n;
}

// Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove a
// newer listener.
int CollectAnimation::AddArrivalListener(std::function<void(int)> fn) {
  listeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void CollectAnimation::RemoveArrivalListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
                   listeners_.end());
}

void CollectAnimation::Arrive() {
  ++arrived_;
  bump_ = kBumpTime;
  onItemArrived.Invoke();
  // Because the loop runs over the copy, a listener removed during this arrival may still be
  // called once, and one added now waits for the next.
  auto copy = listeners_;  // a listener may remove itself
  for (auto& l : copy) l.second(arrived_);
}

void CollectAnimation::Update() {
  // Real time: rewards are flown on panels that pause the game.
  float dt = eng::Time::unscaledDeltaTime();
  eng::Vec2 target = DisplayPoint();
  for (size_t i = 0; i < icons_.size();) {
    Icon& ic = icons_[i];
    // An icon destroyed elsewhere is dropped without Arrive, so arrived_ can stay below launched_.
    if (!ic.object) {
      icons_.erase(icons_.begin() + static_cast<long>(i));
      continue;
    }
    ic.age += dt;
    float first = ic.thrown ? kThrowTime : kBurstTime;
    eng::Vec2 from;  // where the flight home begins
    eng::Vec2 pos;
    if (ic.thrown) {
      float t = std::min(ic.age, first);
      // `from` is the toss evaluated at its end, so the flight starts where the fall stops. An
      // upward speed of 500 gives 225 - 141.75, about 83 units above the start.
      from = ic.start + ic.velocity * first + eng::Vec2{0, 0.5f * kThrowGravity * first * first};
      pos = ic.start + ic.velocity * t + eng::Vec2{0, 0.5f * kThrowGravity * t * t};
    } else {
      float t = std::min(ic.age / first, 1.0f);
      from = ic.burst;
      pos = ic.start + (ic.burst - ic.start) * EaseOut(t);
    }
    // Until this turns positive the icon rests at `from`, since t is capped. With the defaults,
    // the third icon of a scatter leaves at age 0.34 s and lands at 0.99 s.
    float flight = ic.age - first - ic.delay;
    if (flight > 0) {
      float u = flightTime > 0 ? std::min(flight / flightTime, 1.0f) : 1.0f;
      if (u >= 1) {
        eng::GameObject::Destroy(ic.object.Get());
        // The record goes before Arrive runs, because a listener may launch more icons or disable
        // this component, and both change icons_. `ic` must not be used after this.
        icons_.erase(icons_.begin() + static_cast<long>(i));
        Arrive();
        continue;
      }
      // A gentle arc: the control point sits off the straight line.
      eng::Vec2 d = target - from;
      // The control point lies a quarter of the distance to the side, and the curve reaches half
      // of that: a 400-unit flight bows out by 50.
      eng::Vec2 ctrl = from + d * 0.5f + eng::Vec2{-d.y, d.x} * 0.25f;
      float e = EaseInOut(u);
      pos = from * ((1 - e) * (1 - e)) + ctrl * (2 * (1 - e) * e) + target * (e * e);
      float s = 1.0f - 0.35f * e;
      ic.object->transform().SetLocalScale({s, s, 1});
    }
    ic.object->GetComponent<eng::RectTransform>()->anchoredPosition = pos;
    ++i;
  }
  // The display's own scale is read once, before a bump alters it. The write further down then
  // sets the scale every frame, overriding changes made elsewhere.
  if (display && scaledDisplay_ != display) {
    if (scaledDisplay_) scaledDisplay_->transform().SetLocalScale(displayScale_);
    scaledDisplay_ = display;
    displayScale_ = display->transform().localScale();
    bump_ = 0;
  }
  if (display) {
    // The swell starts at 1.18 and shrinks evenly to 1. Arrivals in quick succession restart it
    // rather than add up.
    float k = bump_ > 0 ? 1.0f + 0.18f * (bump_ / kBumpTime) : 1.0f;
    bump_ = std::max(0.0f, bump_ - dt);
    display->transform().SetLocalScale(displayScale_ * k);
  }
}

// Each record is popped before Arrive and the loop tests the list afresh, so icons launched by a
// listener meanwhile are settled as well. The scale is restored last, or a display caught in
// mid-bump would stay enlarged.
void CollectAnimation::OnDisable() {
  // Icons still in the air arrive at once: the coins they stand for were paid already.
  while (!icons_.empty()) {
    if (icons_.back().object) eng::GameObject::Destroy(icons_.back().object.Get());
    icons_.pop_back();
    Arrive();
  }
  if (scaledDisplay_) scaledDisplay_->transform().SetLocalScale(displayScale_);
  bump_ = 0;
}

void CollectAnimation::Reflect(eng::TypeBuilder<CollectAnimation>& t) {
  t.Field("display", &CollectAnimation::display)
      .Field("popPosition", &CollectAnimation::popPosition)
      .Field("icon", &CollectAnimation::icon)
      .Field("color", &CollectAnimation::color)
      .Field("iconSize", &CollectAnimation::iconSize, eng::AboveAndUpTo(0.0f, 1000.0f))
      .Field("flightTime", &CollectAnimation::flightTime, eng::InRange(0.0f, 30.0f))
      .Field("stagger", &CollectAnimation::stagger, eng::InRange(0.0f, 5.0f))
      .Field("spread", &CollectAnimation::spread, eng::InRange(0.0f, 5000.0f))
      .Field("maxIcons", &CollectAnimation::maxIcons, eng::InRange(1, 500))
      .Field("onItemArrived", &CollectAnimation::onItemArrived)
      .Method("Throw", &CollectAnimation::Throw);
}

}  // namespace kits
