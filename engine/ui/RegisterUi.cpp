/*
 * Connects the UI to the engine: enum names, component types, frame hooks and automation lookups.
 * The type registrations come first, then the "ui" module with one callback that resets the input
 * state and adds the hooks, and another that resets it again. In a frame, pointer and navigator
 * input is processed after the input phase, and the navigator is refreshed after LateUpdate.
 */
#include "engine/ui/RegisterUi.h"

#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiPointer.h"

namespace eng {
namespace {

void RegisterAutomation() {
  // UI elements are found before the 3D camera is asked (priority 0).
  Automation::AddScreenPointProvider(0, [](GameObject& go) -> std::optional<Vec2> {
    auto rect = UiLayout::ScreenRectOf(go);
    if (!rect) return std::nullopt;
    return rect->center();
  });
  // Returns the centre of the first button that is interactable, has the wanted binding and would
  // itself take a tap there. A button whose centre is covered is skipped even if its edges are
  // free.
  Automation::AddBindingFinder([](const std::string& type, const std::string& method,
                                  const std::string* argument) -> std::optional<Vec2> {
    // A finger presses what is on top: pass over buttons that something else covers (a panel
    // over the screen), and take the first one a tap at its centre would reach.
    for (Button* b : GameObject::FindObjectsOfType<Button>()) {
      if (!b->IsInteractable()) continue;
      // A given argument must match the binding too; a null one leaves the match to type and
      // method.
      if (argument ? !b->onClick.Binds(type, method, *argument) : !b->onClick.Binds(type, method)) continue;
      auto rect = UiLayout::ScreenRectOf(b->gameObject());
      if (!rect) continue;
      Button* taker = nullptr;
      Slider* slider = nullptr;
      // HandlerOf reports through both out parameters, but only the button counts here; taker
      // starts null for each candidate, so an earlier result cannot carry over.
      UiPointer::HandlerOf(UiPointer::Raycast(rect->center()), taker, slider);
      if (taker == b) return rect->center();
    }
    return std::nullopt;
  });
  Automation::AddTextReader([](GameObject& go) -> std::optional<std::string> {
    if (auto* t = go.GetComponent<Text>()) return t->text;
    // Reached only when the object has no Text of its own, as with a button whose label is a
    // child.
    if (auto* t = go.GetComponentInChildren<Text>()) return t->text;
    return std::nullopt;
  });
}

}  // namespace

void RegisterUiTypes() {
  // These numbers must equal the enumerators' values: Sliced is declared third in ImageType, hence
  // 2. Reordering an enum without changing its list would make a name select another value.
  RegisterEnum<CanvasScaleMode>({{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
  RegisterEnum<ScreenMatchMode>({{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
  RegisterEnum<ImageType>({{"Simple", 0}, {"Filled", 1}, {"Sliced", 2}});
  RegisterEnum<FillMethod>({{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
  RegisterEnum<TextAnchor>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                            {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
  RegisterEnum<SliderDirection>({{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

  RegisterComponent<RectTransform>("RectTransform");
  SceneLoader::AddShorthand("RectTransform", &RectTransform::ExpandShorthand);
  RegisterComponent<Canvas>("Canvas");
  TrackRunning<Canvas>();  // the layout, the pointer and the drawing ask for them every frame
  RegisterComponent<CanvasScaler>("CanvasScaler");
  RegisterComponent<Graphic>("Graphic");
  RegisterComponent<Image>("Image");
  RegisterComponent<Text>("Text");
  RegisterComponent<Button>("Button");
  TrackRunning<Button>();
  RegisterComponent<Slider>("Slider");
  RegisterComponent<FocusScope>("FocusScope");

  EngineModules::Register(
      "ui",
      [](Engine& engine) {
        UiPointer::Reset();
        UiNavigator::Reset();
        engine.AddHook(FramePhase::AfterInput, [] {
          UiPointer::Process();
          UiNavigator::Process();
        });
        engine.AddHook(FramePhase::AfterLateUpdate, [] { UiNavigator::Refresh(); });
      },
      [](Engine&) {
        UiPointer::Reset();
        UiNavigator::Reset();
      });
  // The flag lasts as long as the process, so calling this function again repeats the
  // registrations above but does not add the automation callbacks twice.
  static bool automationRegistered = false;
  if (!automationRegistered) {
    automationRegistered = true;
    RegisterAutomation();
  }
}

}  // namespace eng
