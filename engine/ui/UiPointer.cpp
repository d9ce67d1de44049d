/*
 * Turns the frame's mouse and touch state into button presses, clicks and slider drags. Process
 * handles the mouse first and then each touch through the same three steps: begin raycasts, climbs
 * to a handler and stores a Press; drag and end find that Press again by its pointer id. The list
 * of presses lives on between frames, which is how a release can be compared with the button the
 * press began on.
 */
#include "engine/ui/UiPointer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"

namespace eng {
namespace {

// Shares one id space with Touch::fingerId, so it has to stay a value that no finger uses.
constexpr int kMousePointer = -1;

struct Press {
  int pointer = 0;
  Ref<Button> button;
  bool counted = false;  // raised the button's pressed count
  Ref<Slider> slider;
};

std::vector<Press>& Presses() {
  // Never destroyed: a scene unloaded while the program exits still finds it.
  static auto* list = new std::vector<Press>;
  return *list;
}

void DragSlider(Slider& slider, Vec2 p) {
  if (!slider.IsInteractable()) return;
  auto rect = UiLayout::ScreenRectOf(slider.gameObject());
  // An empty rectangle would make the divisions below divide by zero.
  if (!rect || rect->width <= 0 || rect->height <= 0) return;
  float t = 0;
  switch (slider.direction) {
    // With x = 100 and width = 200, a pointer at 150 gives 0.25. Past the right edge, at 350, it
    // gives 1.25, which is passed on unclamped.
    case SliderDirection::LeftToRight: t = (p.x - rect->x) / rect->width; break;
    case SliderDirection::RightToLeft: t = (rect->xMax() - p.x) / rect->width; break;
    case SliderDirection::BottomToTop: t = (p.y - rect->y) / rect->height; break;
    case SliderDirection::TopToBottom: t = (rect->yMax() - p.y) / rect->height; break;
  }
  slider.SetNormalizedValue(t);
}

Press* Find(int pointer) {
  for (Press& p : Presses())
    if (p.pointer == pointer) return &p;
  return nullptr;
}

}  // namespace

GameObject* UiPointer::Raycast(Vec2 p) {
  GameObject* top = nullptr;
  for (Canvas* canvas : UiLayout::Canvases()) {
    UiLayout::Walk(*canvas, [&](GameObject& go, const UiFrame& frame) {
      for (Graphic* g : go.GetComponents<Graphic>()) {
        if (!g->raycastTarget || !g->enabled()) continue;
        if (frame.rect().Contains(p)) {
          // Later hits overwrite earlier ones, so the last object visited wins. The return leaves
          // only the callback for this object; the walk goes on.
          top = &go;
          return;
        }
      }
    });
  }
  return top;
}

void UiPointer::HandlerOf(GameObject* hit, Button*& button, Slider*& slider) {
  button = nullptr;
  slider = nullptr;
  if (!hit) return;
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    GameObject& go = t->gameObject();
    if (auto* b = go.GetComponent<Button>(); b && b->enabled()) {
      button = b;
      return;
    }
    if (auto* s = go.GetComponent<Slider>(); s && s->enabled()) {
      slider = s;
      return;
    }
    // Checked after the button and slider, so a handler on the root canvas's own object still
    // counts. A nested canvas does not end the climb.
    if (go.GetComponent<Canvas>() && Canvas::RootOf(go) == go.GetComponent<Canvas>()) return;
  }
}

void UiPointer::Process() {
  const InputState& in = Engine::Instance().input();
  bool overUI = false;

  auto begin = [&](int pointer, Vec2 at) {
    std::erase_if(Presses(), [pointer](const Press& p) { return p.pointer == pointer; });
    GameObject* hit = Raycast(at);
    if (!hit) return;
    overUI = true;
    Press press;
    press.pointer = pointer;
    Button* button = nullptr;
    Slider* slider = nullptr;
    HandlerOf(hit, button, slider);
    if (button) {
      press.button = button;
      if (button->IsInteractable()) {
        button->pressed_++;
        // Remembered because the button may stop being interactable before the release; end lowers
        // the count only if this press raised it.
        press.counted = true;
        button->ShowPress();
      }
    }
    if (slider) {
      press.slider = slider;
      DragSlider(*slider, at);
    }
    // Stored even without a button or slider, so a press on a plain graphic keeps the pointer over
    // the UI until it ends.
    Presses().push_back(press);
  };
  auto drag = [&](int pointer, Vec2 at) {
    Press* p = Find(pointer);
    if (!p) return;
    overUI = true;
    if (Slider* s = p->slider.Get()) DragSlider(*s, at);
  };
  auto end = [&](int pointer, Vec2 at, bool cancelled) {
    Press* p = Find(pointer);
    if (!p) return;
    overUI = true;
    // Copied because the erase below invalidates p. Erasing before onClick also means the click
    // handler finds this press already gone.
    Press press = *p;
    std::erase_if(Presses(), [pointer](const Press& q) { return q.pointer == pointer; });
    Button* button = press.button.Get();
    if (button && press.counted) button->pressed_ = std::max(0, button->pressed_ - 1);
    // A cancelled touch has lowered the pressed count by now but never clicks.
    if (!button || cancelled) return;
    Button* under = nullptr;
    Slider* slider = nullptr;
    HandlerOf(Raycast(at), under, slider);
    if (under == button && button->IsInteractable()) button->onClick.Invoke();
  };

  if (in.down[0]) begin(kMousePointer, in.mousePosition);
  else if (in.held[0]) drag(kMousePointer, in.mousePosition);
  // Not an else: a press and release within one frame runs begin and end, and still clicks.
  if (in.up[0]) end(kMousePointer, in.mousePosition, false);

  // Copy: a click may load a scene or change input state.
  std::vector<Touch> touches = in.touches;
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began: begin(t.fingerId, t.position); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        drag(t.fingerId, t.position);
        break;
      case TouchPhase::Ended: end(t.fingerId, t.position, false); break;
      case TouchPhase::Canceled: end(t.fingerId, t.position, true); break;
    }
  }
  if (overUI) Input::SetPointerOverUI(true);
}

void UiPointer::Reset() { Presses().clear(); }

}  // namespace eng
