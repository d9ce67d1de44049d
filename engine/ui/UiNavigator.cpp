#include "engine/ui/UiNavigator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/InputActions.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointer.h"

namespace eng {
namespace {

/// A held arrow moves the focus again after this long, then at this rate.
constexpr float kRepeatDelay = 0.45f;
constexpr float kRepeatRate = 0.12f;
/// The stick counts as pushed past this, and as back at rest under half of it.
constexpr float kStickPush = 0.6f;
/// The frame around the focused button: its thickness and gap, in pixels at 720 lines. It is the
/// renderer's "FocusRing" picture, a rounded band 0.14 of its corner wide with a dark rim either
/// side (0.06 of the corner each), tinted yellow.
constexpr float kFrameThickness = 5;
constexpr float kFrameGap = 4;
constexpr float kRingBand = 0.14f, kRingRims = 0.12f;
constexpr Color kFrameColor{1.0f, 0.84f, 0.1f, 1};
/// Drawn over everything else, the ad overlay included.
constexpr int kFrameSortingOrder = 30000;

enum Dir { kNone = -1, kUp, kDown, kLeft, kRight };
constexpr Vec2 kDirVec[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
constexpr const char* kDirKeys[4] = {"Up", "Down", "Left", "Right"};
constexpr GamepadButton kDirPad[4] = {GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadLeft,
                                      GamepadButton::DpadRight};

/// A control that can take the focus: a button, or a slider (Left and Right move its value).
struct Candidate {
  GameObject* go = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  FocusScope* scope = nullptr;
  UiRect rect;
};

/// What can take the focus this frame.
struct Snapshot {
  FocusScope* top = nullptr;
  std::vector<Candidate> inTop;  // reading order
};

struct State {
  Ref<GameObject> focus;
  Ref<FocusScope> focusScope;
  std::vector<std::pair<Ref<FocusScope>, Ref<GameObject>>> remembered;  // last focus of each scope
  bool shown = true;
  int heldDir = kNone;
  float heldFor = 0;
  float nextRepeat = 0;
  int stickDir = kNone;
  Ref<GameObject> frame;
  Ref<GameObject> ring;
  Ref<GameObject> keysTaker;
  /// While the pointer is in use (no frame shown) the focus is settled only when asked for:
  /// walking the whole interface every frame cost a fifth of a busy scene's frame.
  bool stale = false;
};

State& S() {
  static State s;
  return s;
}

FocusScope* ScopeOf(GameObject& go) {
  for (Transform* t = &go.transform(); t; t = t->parent()) {
    if (auto* s = t->gameObject().GetComponent<FocusScope>(); s && s->enabled()) return s;
  }
  return nullptr;
}

bool ReadingOrder(const Candidate& a, const Candidate& b) {
  float tol = std::min(a.rect.height, b.rect.height) * 0.5f;
  float ay = a.rect.center().y, by = b.rect.center().y;
  if (std::fabs(ay - by) > tol) return ay > by;
  return a.rect.center().x < b.rect.center().x;
}

Snapshot Collect() {
  Snapshot snap;
  struct Target {
    UiRect rect;
    GameObject* go;
  };
  std::vector<Target> targets;  // raycast targets in drawing order
  std::vector<Candidate> buttons;
  std::vector<FocusScope*> scopes;  // in drawing order
  const GameObject* frame = S().frame.Get();
  for (Canvas* canvas : UiLayout::Canvases()) {
    if (&canvas->gameObject() == frame) continue;
    UiLayout::Walk(*canvas, [&](GameObject& go, const UiFrame& f) {
      if (auto* s = go.GetComponent<FocusScope>(); s && s->enabled()) scopes.push_back(s);
      for (Graphic* g : go.GetComponents<Graphic>())
        if (g->raycastTarget && g->enabled()) {
          targets.push_back({f.rect(), &go});
          break;
        }
      if (auto* b = go.GetComponent<Button>(); b && b->IsInteractable()) buttons.push_back({&go, b, nullptr, nullptr, f.rect()});
      else if (auto* sl = go.GetComponent<Slider>(); sl && sl->IsInteractable())
        buttons.push_back({&go, nullptr, sl, nullptr, f.rect()});
    });
  }
  if (scopes.empty()) return snap;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  std::vector<Candidate> reachable;
  for (Candidate& c : buttons) {
    Vec2 p = c.rect.center();
    if (c.rect.width <= 0 || c.rect.height <= 0 || p.x < 0 || p.y < 0 || p.x > w || p.y > h) continue;
    // What a finger pressing the button's middle would reach: the last target drawn there.
    GameObject* hit = nullptr;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
      if (it->rect.Contains(p)) {
        hit = it->go;
        break;
      }
    Button* taker = nullptr;
    Slider* slider = nullptr;
    UiPointer::HandlerOf(hit, taker, slider);
    if (c.button ? taker != c.button : slider != c.slider) continue;
    c.scope = ScopeOf(*c.go);
    if (c.scope) reachable.push_back(c);
  }
  // The scope drawn last that has a button to press.
  for (auto it = scopes.rbegin(); it != scopes.rend() && !snap.top; ++it)
    for (const Candidate& c : reachable)
      if (c.scope == *it) {
        snap.top = *it;
        break;
      }
  for (const Candidate& c : reachable)
    if (c.scope == snap.top) snap.inTop.push_back(c);
  std::stable_sort(snap.inTop.begin(), snap.inTop.end(), ReadingOrder);
  return snap;
}

const Candidate* Find(const Snapshot& snap, const GameObject* go) {
  if (!go) return nullptr;
  for (const Candidate& c : snap.inTop)
    if (c.go == go) return &c;
  return nullptr;
}

const Candidate* Find(const Snapshot& snap, const Button* b) { return b ? Find(snap, &b->gameObject()) : nullptr; }

void SetFocus(GameObject* b, FocusScope* scope) {
  State& s = S();
  s.focus = b;
  s.focusScope = scope;
  std::erase_if(s.remembered, [&](auto& e) { return !e.first || e.first == scope; });
  if (b && scope) s.remembered.emplace_back(scope, b);
}

/// Puts the focus on a button of the top scope when it is not on one: back where it was in
/// that scope, else the scope's first, else the first in reading order that is not its back.
const Candidate* Settle(const Snapshot& snap) {
  State& s = S();
  if (!snap.top) {
    s.focus.Reset();
    s.focusScope.Reset();
    return nullptr;
  }
  if (const Candidate* c = Find(snap, s.focus.Get()); c && s.focusScope == snap.top) return c;
  const Candidate* pick = nullptr;
  for (auto& [scope, button] : s.remembered)
    if (scope == snap.top) pick = Find(snap, button.Get());
  if (!pick) pick = Find(snap, snap.top->first.Get());
  if (!pick)
    for (const Candidate& c : snap.inTop)
      if (!c.button || c.button != snap.top->back.Get()) {
        pick = &c;
        break;
      }
  if (!pick) pick = &snap.inTop.front();
  SetFocus(pick->go, snap.top);
  return pick;
}

/// The nearest control from `from` in direction `d`: the nearest in line with it (overlapping
/// it across the way), else the nearest out of line within 45 degrees of the way, each
/// counting its gap across twice.
const Candidate* Neighbour(const Snapshot& snap, const Candidate& from, int d) {
  const Vec2 dir = kDirVec[d];
  const bool horizontal = d == kLeft || d == kRight;
  const Vec2 c0 = from.rect.center();
  const Candidate* best = nullptr;
  float bestScore = 0;
  bool bestInLine = false;
  for (const Candidate& c : snap.inTop) {
    if (c.go == from.go) continue;
    Vec2 v = c.rect.center() - c0;
    float along = v.x * dir.x + v.y * dir.y;
    if (along <= 1) continue;
    float lo0 = horizontal ? from.rect.y : from.rect.x, hi0 = horizontal ? from.rect.yMax() : from.rect.xMax();
    float lo1 = horizontal ? c.rect.y : c.rect.x, hi1 = horizontal ? c.rect.yMax() : c.rect.xMax();
    float gap = std::max(0.0f, std::max(lo0, lo1) - std::min(hi0, hi1));
    float across = std::fabs(horizontal ? v.y : v.x);
    float score = along + 2 * gap + 0.1f * across;
    bool inLine = gap <= 0;
    if (!inLine && gap > along) continue;  // more across than along: not that way
    if (!best || inLine > bestInLine || (inLine == bestInLine && score < bestScore)) {
      best = &c;
      bestScore = score;
      bestInLine = inLine;
    }
  }
  return best;
}

int DirectionAsked(const InputState& in) {
  State& s = S();
  int asked = kNone;
  for (int d = 0; d < 4 && asked == kNone; ++d)
    if (in.keysDown.count(kDirKeys[d]) || in.buttonsDown[static_cast<int>(kDirPad[d])]) asked = d;
  // The stick: one move per push, held pushes repeat like keys.
  float x = in.axes[static_cast<int>(GamepadAxis::LeftX)], y = in.axes[static_cast<int>(GamepadAxis::LeftY)];
  int stick = kNone;
  if (std::max(std::fabs(x), std::fabs(y)) >= kStickPush)
    stick = std::fabs(x) > std::fabs(y) ? (x > 0 ? kRight : kLeft) : (y > 0 ? kUp : kDown);
  else if (s.stickDir != kNone && std::max(std::fabs(x), std::fabs(y)) >= kStickPush * 0.5f)
    stick = s.stickDir;
  if (asked == kNone && stick != kNone && stick != s.stickDir) asked = stick;
  s.stickDir = stick;

  if (asked != kNone) {
    s.heldDir = asked;
    s.heldFor = 0;
    s.nextRepeat = kRepeatDelay;
    return asked;
  }
  auto held = [&](int d) {
    return in.keysHeld.count(kDirKeys[d]) || in.buttons[static_cast<int>(kDirPad[d])] || s.stickDir == d;
  };
  if (s.heldDir == kNone || !held(s.heldDir)) {
    s.heldDir = kNone;
    return kNone;
  }
  s.heldFor += Time::unscaledDeltaTime();
  if (s.heldFor < s.nextRepeat) return kNone;
  s.nextRepeat += kRepeatRate;
  return s.heldDir;
}

GameObject* BuildFrame() {
  State& s = S();
  GameObject* root = GameObject::Create("FocusFrame");
  GameObject::DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = kFrameSortingOrder;
  root->AddComponent<CanvasScaler>()->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  GameObject* ring = GameObject::CreateIn(root->scene(), "Ring");
  ring->transform().SetParent(&root->transform(), false);
  auto* rt = ring->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->pivot = {0, 0};
  auto* image = ring->AddComponent<Image>();
  image->sprite = "FocusRing";
  image->type = ImageType::Sliced;
  image->color = kFrameColor;
  image->raycastTarget = false;
  s.ring = ring;
  s.frame = root;
  return root;
}

void PlaceFrame(const Candidate* c) {
  State& s = S();
  GameObject* frame = s.frame.Get();
  if (!c || !s.shown) {
    if (frame && frame->activeSelf()) frame->SetActive(false);
    return;
  }
  if (!frame) frame = BuildFrame();
  if (!frame->activeSelf()) frame->SetActive(true);
  if (auto* scaler = frame->GetComponent<CanvasScaler>()) scaler->scaleFactor = 1;
  const float unit = std::max(0.5f, static_cast<float>(std::min(Screen::width(), Screen::height())) / 720.0f);
  const float t = std::max(2.0f, std::round(kFrameThickness * unit)), g = std::max(2.0f, std::round(kFrameGap * unit));
  GameObject* ring = s.ring.Get();
  if (!ring) return;
  // The band's corner sets its width; the ring reaches out past the gap by its band and rims.
  const float corner = t / kRingBand, out = g + corner * (kRingBand + kRingRims);
  const UiRect b = c->rect;
  auto* rt = ring->GetComponent<RectTransform>();
  rt->anchoredPosition = {b.x - out, b.y - out};
  rt->sizeDelta = {b.width + 2 * out, b.height + 2 * out};
  ring->GetComponent<Image>()->sliceBorder = corner;
}

}  // namespace

void UiNavigator::Process() {
  State& s = S();
  const InputState& in = Engine::Instance().input();
  bool pointer = in.down[0] || in.down[1] ||
                 std::any_of(in.touches.begin(), in.touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
  if (pointer) s.shown = false;
  if (s.keysTaker && s.keysTaker->activeInHierarchy()) return;

  const int dir = DirectionAsked(in);
  const bool confirm = in.keysDown.count("Return") || in.keysDown.count("Keypad Enter") ||
                       in.buttonsDown[static_cast<int>(GamepadButton::A)];
  // On a phone the back key is the screens' own (their back-key rules); B is always ours.
  const bool back = (in.keysDown.count("Escape") && !Application::isMobilePlatform()) ||
                    in.buttonsDown[static_cast<int>(GamepadButton::B)];
  if (dir == kNone && !confirm && !back) return;

  Snapshot snap = Collect();
  const Candidate* at = Settle(snap);
  if (!at) return;
  if (back) {
    snap.top->Back();
    return;
  }
  if (!s.shown) {
    // The first key after the mouse shows where the focus is; the next one acts.
    s.shown = true;
    PlaceFrame(at);
    return;
  }
  if (dir != kNone) {
    if (Slider* sl = at->slider; sl && (dir == kLeft || dir == kRight)) {
      float step = sl->wholeNumbers ? 1.0f : (sl->maxValue - sl->minValue) * 0.1f;
      bool up = (dir == kRight) == (sl->direction != SliderDirection::RightToLeft);
      sl->SetValue(sl->value() + (up ? step : -step));
      return;
    }
    if (const Candidate* next = Neighbour(snap, *at, dir)) {
      SetFocus(next->go, snap.top);
      PlaceFrame(next);
    }
    return;
  }
  if (confirm && at->button && at->button->IsInteractable()) {
    at->button->ShowPress();
    at->button->Click();
  }
}

void UiNavigator::Refresh() {
  State& s = S();
  const GameObject* frame = s.frame.Get();
  if (!s.shown && !(frame && frame->activeSelf())) {
    s.stale = true;  // the frame is already hidden: the next key (Process) or question settles it
    return;
  }
  PlaceFrame(Settle(Collect()));
  s.stale = false;
}

namespace {
/// The focus as a full Refresh would leave it, for questions asked while it is not kept up.
void SettleIfStale() {
  State& s = S();
  if (!s.stale) return;
  s.stale = false;
  Settle(Collect());
}
}  // namespace

void UiNavigator::Reset() { S() = State(); }

void UiNavigator::TakeKeys(GameObject* taker) { S().keysTaker = Ref<GameObject>(taker); }

Button* UiNavigator::focused() {
  SettleIfStale();
  GameObject* go = S().focus.Get();
  return go ? go->GetComponent<Button>() : nullptr;
}
GameObject* UiNavigator::focusedObject() {
  SettleIfStale();
  return S().focus.Get();
}
FocusScope* UiNavigator::scope() {
  SettleIfStale();
  return S().focusScope.Get();
}
bool UiNavigator::highlightShown() {
  GameObject* f = S().frame.Get();
  return f && f->activeSelf() && S().focus;
}
GameObject* UiNavigator::highlight() { return S().frame.Get(); }

std::vector<GameObject*> UiNavigator::Candidates() {
  std::vector<GameObject*> out;
  for (const Candidate& c : Collect().inTop) out.push_back(c.go);
  return out;
}

}  // namespace eng
