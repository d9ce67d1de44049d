/*
 * Lays out small canvases, built in code or read from scene JSON, and checks their screen
 * rectangles, draw items, clicks and values against numbers worked out by hand. A test adds a
 * scene under a name, loads it, then feeds pointer or touch input and steps frames, since
 * components answer input while frames run. The button tests share a menu of one usable and one
 * locked button over a component that counts the presses left to the world. The time scale, the
 * button sound player and the assets path are set through static calls and outlast a fixture, so
 * tests that change them put them back at their end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/RegisterEngine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawItems.h"

namespace eng::test {
namespace {

/// World picking as a game screen does it: presses the UI took are left alone.
class WorldPicker : public Component {
 public:
  // Counts presses made while the pointer was not over the UI, so 0 after a tap means that the UI
  // took it.
  int picks = 0;
  // Latches on the first frame that sees the pointer over the UI and is not cleared here; a test
  // sets it back to false before its next check.
  bool sawOverUI = false;
  void Update() override {
    if (Input::pointerOverUI()) sawOverUI = true;
    if (Input::GetMouseButtonDown(0) && !Input::pointerOverUI()) ++picks;
  }
};

/// A target for buttons bound in scene files.
class Door : public Component {
 public:
  // Counted apart from the label, so a test can tell one call from two, which would leave the same
  // text.
  int opened = 0;
  // Optional: Open tests it before use. A scene file fills it by the object's path, as in "label":
  // "Canvas/Status".
  Ref<Text> label;
  void Open() {
    ++opened;
    if (label) label->text = "open";
  }
};

// The constructor does the work, so holding one as a member is enough to register the types. It
// runs again for each test that builds the fixture, so registration has to stand repeating. The
// strings "Door", "label" and "Open" are the names that scene files and scripts use.
struct Registered {
  Registered() {
    RegisterEngineTypes();
    RegisterComponent<Door>("Door").Field("label", &Door::label).Method("Open", &Door::Open);
  }
};

// Makes a child with a RectTransform under the parent and returns it, so calls can nest. Anchors
// are fractions of the parent's rect. With equal anchors, size is the element's own size; with
// anchors apart, it is added to the span between them, so -40 over a span of 1280 gives 1240.
GameObject* Element(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 pivot, Vec2 position, Vec2 size) {
  GameObject* go = GameObject::CreateIn(parent->scene(), name);
  go->transform().SetParent(&parent->transform(), false);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return go;
}

// Base fixture: supplies the registered types, a harness, a scaled canvas and a way to read where
// an element landed on screen.
class Ui : public ::testing::Test {
 protected:
  /// A canvas laid out for 1280 x 720 that matches the screen's width.
  GameObject* Canvas(Scene& s) {
    GameObject* canvas = GameObject::CreateIn(&s, "Canvas");
    canvas->AddComponent<eng::Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0;
    return canvas;
  }
  // Gives the screen rect of the element at a path. It returns a value, where gtest's ASSERT
  // macros cannot be used, so a missing object or rect is recorded as a failure and an empty rect
  // is handed back for the test to go on with.
  UiRect RectOf(const std::string& path) {
    GameObject* go = h.Find(path);
    EXPECT_NE(go, nullptr) << path;
    auto r = go ? go->GetComponent<RectTransform>()->screenRect() : std::nullopt;
    EXPECT_TRUE(r.has_value()) << path;
    return r.value_or(UiRect{});
  }

  // Must stay above the harness: members are constructed in the order they are declared, and the
  // types have to be registered before the harness is built.
  Registered registered_;
  Harness h;
};

void ExpectRect(const UiRect& r, float x, float y, float w, float hgt, const std::string& what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.width, w, 0.01f) << what;
  EXPECT_NEAR(r.height, hgt, 0.01f) << what;
}

TEST_F(Ui, LayoutFollowsAnchorsAndAdaptsToLandscapeAndPortrait) {
  h.AddScene("Hud", [this](Scene& s) {
    GameObject* canvas = Canvas(s);
    // Coin counter pinned 20 units inside the top-right corner.
    Element(canvas, "Coins", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 60});
    // A gauge stretched along the bottom with 20 units of margin, and its left half.
    GameObject* bar = Element(canvas, "Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 30});
    // No size of its own: the anchors alone span half of the parent, so 1240 wide becomes 620, and
    // it follows the bar when that is stretched.
    Element(bar, "Half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    // A centred badge scaled about its pivot.
    Element(canvas, "Badge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100})
        ->transform().SetLocalScale({2, 2, 1});
    return true;
  });
  ASSERT_TRUE(h.LoadScene("Hud"));

  // At scale 1, the corner (1280, 720) less the offset of 20 and the size of 200 x 60 gives (1060,
  // 640). The bar is 1280 - 40 = 1240 wide, centred. The badge grows from 100 to 200 about (640,
  // 360), so it starts at (540, 260).
  ExpectRect(RectOf("Canvas/Coins"), 1060, 640, 200, 60, "landscape coins");
  ExpectRect(RectOf("Canvas/Bar"), 20, 10, 1240, 30, "landscape bar");
  ExpectRect(RectOf("Canvas/Bar/Half"), 20, 10, 620, 30, "landscape half");
  ExpectRect(RectOf("Canvas/Badge"), 540, 260, 200, 200, "landscape badge");

  // Portrait: 720 x 1280 pixels; matching the width scales the canvas by 720 / 1280.
  Screen::SetOrientation(ScreenOrientation::Portrait);
  // The scale is 0.5625, which makes the canvas 1280 units wide and about 2275.6 high. The coins'
  // bottom edge then lies at (2275.6 - 80) * 0.5625 = 1235 pixels, still 45 below the top of the
  // screen.
  const float f = 720.0f / 1280.0f;
  const float canvasHeight = 1280.0f / f;
  ExpectRect(RectOf("Canvas/Coins"), (1280 - 220) * f, (canvasHeight - 80) * f, 200 * f, 60 * f, "portrait coins");
  ExpectRect(RectOf("Canvas/Bar"), 20 * f, 10 * f, 1240 * f, 30 * f, "portrait bar");
  ExpectRect(RectOf("Canvas/Bar/Half"), 20 * f, 10 * f, 620 * f, 30 * f, "portrait half");
  // The centre is half of the 1280 pixel height whatever the scale, so no factor appears here.
  EXPECT_NEAR(RectOf("Canvas/Badge").center().y, 640, 0.01f);

  // The draw list carries the same rects, in hierarchy order.
  auto* img = h.Find("Canvas/Bar")->AddComponent<Image>();
  img->type = ImageType::Filled;
  img->SetFillAmount(0.25f);
  std::vector<UiDrawItem> items;
  CollectUiDrawItems(items);
  // Only the bar has an Image; elements with nothing but a RectTransform add no draw item.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].rect, RectOf("Canvas/Bar"));
  EXPECT_TRUE(items[0].filled);
  EXPECT_FLOAT_EQ(items[0].fillAmount, 0.25f);
}

// Expand takes the smaller of the two ratios, so neither side of the canvas falls below the
// reference. For 1024 x 768 the ratios are 0.8 and 1.067; 0.8 gives 1280 x 960. For 2560 x 1080
// they are 2 and 1.5; 1.5 gives about 1706.7 x 720. No scene is needed, as ScaleFor is given the
// screen size.
TEST(CanvasScale, ExpandFitsTheWholeReferenceLayoutAtEveryAspect) {
  CanvasScaler c;
  c.referenceResolution = {1280, 720};
  c.screenMatchMode = ScreenMatchMode::Expand;
  struct Case {
    float w, h, canvasW, canvasH;
  } cases[] = {{1280, 720, 1280, 720}, {1024, 768, 1280, 960}, {2560, 1080, 2560 / 1.5f, 720}, {640, 360, 1280, 720}};
  for (const Case& k : cases) {
    const float f = c.ScaleFor(k.w, k.h);
    EXPECT_NEAR(k.w / f, k.canvasW, 0.01f) << k.w << "x" << k.h;
    EXPECT_NEAR(k.h / f, k.canvasH, 0.01f) << k.w << "x" << k.h;
  }
  // Shrink takes the larger ratio instead, here 768 / 720, so one side matches the reference and
  // the other is cut short.
  c.screenMatchMode = ScreenMatchMode::Shrink;
  EXPECT_NEAR(1024 / c.ScaleFor(1024, 768), 1024 / (768 / 720.0f), 0.01f);  // 960 x 720: inside the reference
  EXPECT_NEAR(768 / c.ScaleFor(1024, 768), 720, 0.01f);
}

TEST_F(Ui, SceneFileShorthandsLayOutStretchedPinnedAndEdgeRects) {
  // 1280 x 720 canvas units on a 1280 x 720 screen: units are pixels.
  Json doc = Json::parse(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
      {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0}],
    "children": [
      {"name": "Full", "components": [{"type": "RectTransform", "stretch": true}]},
      {"name": "Inset", "components": [{"type": "RectTransform", "stretch": [10, 20, 30, 40]}]},
      {"name": "Coins", "components": [{"type": "RectTransform", "anchor": "TopRight", "size": [200, 60], "margin": 20},
          {"type": "Image", "sprite": "RoundedRect", "imageType": "Sliced", "sliceBorder": 12}]},
      {"name": "Back", "components": [{"type": "RectTransform", "anchor": "BottomLeft", "size": [80, 80], "margin": [10, 30]}]},
      {"name": "Title", "components": [{"type": "RectTransform", "anchor": "Top", "size": [400, 50], "margin": [0, 15]}]},
      {"name": "Bar", "components": [{"type": "RectTransform", "anchor": "BottomStretch", "size": 30, "margin": [20, 10]}]},
      {"name": "Side", "components": [{"type": "RectTransform", "anchor": "RightStretch", "size": 100, "pivot": [0, 0.5]}]}
    ]}]})");
  std::string error;
  h.AddScene("Hud", [&](Scene& s) { return SceneLoader::LoadSceneJson(doc, "hud", s, &error); });
  ASSERT_TRUE(h.LoadScene("Hud")) << error;
  ExpectRect(RectOf("Canvas/Full"), 0, 0, 1280, 720, "full");
  // The four insets are left, bottom, right and top: the width is 1280 - 10 - 30 = 1240 and the
  // height 720 - 20 - 40 = 660.
  ExpectRect(RectOf("Canvas/Inset"), 10, 20, 1240, 660, "inset");
  ExpectRect(RectOf("Canvas/Coins"), 1060, 640, 200, 60, "corner");
  ExpectRect(RectOf("Canvas/Back"), 10, 30, 80, 80, "other corner");
  // Centred across the top edge: x is 640 - 200 = 440 and y is 720 - 15 - 50 = 655.
  ExpectRect(RectOf("Canvas/Title"), 440, 655, 400, 50, "edge middle");
  ExpectRect(RectOf("Canvas/Bar"), 20, 10, 1240, 30, "bottom bar");
  // A pivot x of 0 puts the rect's left edge on the anchor at 1280, so the strip lies just past
  // the right edge of the screen.
  ExpectRect(RectOf("Canvas/Side"), 1280, 0, 100, 720, "a field next to the shorthand wins");
  // A sliced image keeps its corners 12 canvas units (here pixels) large.
  std::vector<UiDrawItem> items;
  CollectUiDrawItems(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].sliceBorderPixels, 12);

  struct Bad {
    const char* component;
    const char* expected;
  };
  // Each row pairs a faulty RectTransform with a part of the message it must produce, so the rest
  // of the wording may change without breaking the test.
  const Bad bad[] = {
      {R"({"type": "RectTransform", "anchor": "Middle"})", "unknown anchor \"Middle\""},
      {R"({"type": "RectTransform", "size": [1, 2]})", "'size' needs an \"anchor\""},
      {R"({"type": "RectTransform", "stretch": [1, 2, 3]})", "'stretch' takes"},
      {R"({"type": "RectTransform", "stretch": 0, "anchor": "Top"})", "exclude each other"},
      {R"({"type": "RectTransform", "anchor": "Top", "size": 5})", "'size' of a pinned rect"},
  };
  for (const Bad& b : bad) {
    Json d = Json::parse(std::string(R"({"objects": [{"name": "X", "components": [)") + b.component + "]}]}");
    // A new scene for each row, loaded directly, so that objects left by one failed load cannot
    // affect the next.
    Scene s;
    std::string err;
    EXPECT_FALSE(SceneLoader::LoadSceneJson(d, "bad.json", s, &err)) << b.component;
    // The message has to lead the author of a scene to the spot: file, object and component come
    // before the reason.
    EXPECT_NE(err.find("bad.json: object 'X': RectTransform: "), std::string::npos) << err;
    EXPECT_NE(err.find(b.expected), std::string::npos) << err;
  }
}

TEST_F(Ui, FillAmountIsClampedInCodeAndInSceneFiles) {
  struct Case {
    float set, expected;
  };
  // NaN needs its own row: comparisons with it are false, so a clamp written as two plain
  // comparisons can let it through. It has to end as 0.
  const Case cases[] = {{0.4f, 0.4f}, {1.5f, 1}, {-0.2f, 0}, {1.0f, 1}, {0.0f, 0}, {std::nanf(""), 0}};
  h.AddScene("Gauge", [](Scene& s) {
    GameObject::CreateIn(&s, "Gauge")->AddComponent<Image>();
    return true;
  });
  ASSERT_TRUE(h.LoadScene("Gauge"));
  auto* image = h.Find("Gauge")->GetComponent<Image>();
  for (const Case& c : cases) {
    image->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.expected) << c.set;
  }
  // Many small steps end exactly at the bounds, as a fuel gauge refilling by 0.01 a frame needs.
  image->SetFillAmount(0);
  // 150 steps of 0.01 would add up to about 1.5, so the later ones push against the bound. The sum
  // itself is inexact; the exact comparison below holds because the clamp stores 1 itself.
  for (int i = 0; i < 150; ++i) image->SetFillAmount(image->fillAmount() + 0.01f);
  EXPECT_EQ(image->fillAmount(), 1.0f);

  // A value out of range in a scene file reads back clamped.
  ReadContext ctx;
  ASSERT_TRUE(image->Type().Read(image, Json::parse(R"({"fillAmount": 3, "type": "Filled"})"), ctx)) << ctx.error;
  EXPECT_EQ(image->fillAmount(), 1.0f);
}

// Adds the menu scene that the button tests share, and records clicks by button name.
class UiButtons : public Ui {
 protected:
  void SetUp() override {
    h.AddScene("Menu", [this](Scene& s) {
      GameObject::CreateIn(&s, "World")->AddComponent<WorldPicker>();
      GameObject* canvas = Canvas(s);
      // Play sits over the middle of the screen (where the world has an object); Locked beside it.
      for (auto [name, x] : {std::pair{"Play", 0.0f}, std::pair{"Locked", 300.0f}}) {
        GameObject* b = Element(canvas, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {200, 80});
        b->AddComponent<Image>();
        // The listener outlives the loop, so it keeps its own copy of the name. The order of names
        // in the list is the order of the clicks.
        b->AddComponent<Button>()->onClick.AddListener([this, n = std::string(name)] { clicks.push_back(n); });
        // The label is on top, so presses land on it and go up to the button.
        Element(b, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Text>()->text = name;
      }
      return true;
    });
    ASSERT_TRUE(h.LoadScene("Menu"));
    h.Find("Canvas/Locked")->GetComponent<Button>()->interactable = false;
  }
  Button* ButtonOf(const std::string& name) { return h.Find("Canvas/" + name)->GetComponent<Button>(); }
  WorldPicker* picker() { return h.Find("World")->GetComponent<WorldPicker>(); }

  std::vector<std::string> clicks;
  // Screen points, equal to canvas units at this size: Play is centred on (640, 360) and covers x
  // 540 to 740, Locked is 300 further right, and the third point lies outside both.
  const Vec2 play{640, 360}, locked{940, 360}, empty{100, 100};
};

// Down, move and up are each followed by a step so that each gets a frame of its own; the press
// and the release are then judged separately.
TEST_F(UiButtons, AClickIsAPressAndAReleaseOnTheSameInteractableButton) {
  h.MouseDown(play);
  h.Step();
  EXPECT_TRUE(ButtonOf("Play")->isPressed());
  EXPECT_TRUE(clicks.empty()) << "a press alone is no click";
  h.MouseUp();
  h.Step();
  EXPECT_FALSE(ButtonOf("Play")->isPressed());
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});

  // Pressed on Play, released elsewhere: no click.
  h.MouseDown(play);
  h.Step();
  h.MouseMove(empty);
  h.Step();
  h.MouseUp();
  h.Step();
  // Pressed elsewhere, released on Play: no click either.
  h.MouseDown(empty);
  h.Step();
  h.MouseMove(play);
  h.Step();
  h.MouseUp();
  h.Step();
  // Still the one click from the first part: neither of the two drags added any.
  EXPECT_EQ(clicks.size(), 1u);

  // A touch clicks the same way.
  h.TouchBegin(3, play);
  h.Step();
  h.TouchEnd(3);
  h.Step();
  EXPECT_EQ(clicks.size(), 2u);
}

// A press answers at once: the button and its label are drawn smaller about their centre while
// held (the press still lands on the laid-out rect) and its click plays once, on the press; a
// locked button neither moves nor sounds. Paused time (a pause panel) does not freeze it.
TEST_F(UiButtons, APressShrinksTheButtonWhileHeldAndPlaysItsClickOnce) {
  std::vector<std::string> sounds;
  // The player writes into a local vector through a reference, so it must be taken out again
  // before this test returns.
  Button::SetSoundPlayer([&](const std::string& clip) { sounds.push_back(clip); });
  // Collects a new draw list on each call and returns the rect of the first item with that path,
  // or an empty rect if it is not drawn. This is the drawn size, which during a press differs from
  // the laid-out one.
  auto drawn = [](const std::string& path) {
    std::vector<UiDrawItem> items;
    CollectUiDrawItems(items);
    for (const UiDrawItem& i : items)
      if (i.object && i.object->Path() == path) return i.rect;
    return UiRect{};
  };
  // With game time stopped, the shrinking and growing back below can only pass if the animation
  // does not depend on scaled time.
  Time::SetTimeScale(0);
  const UiRect rest = drawn("Canvas/Play");
  h.MouseDown(play);
  h.Step();
  const UiRect held = drawn("Canvas/Play"), label = drawn("Canvas/Play/Label");
  EXPECT_EQ(sounds, std::vector<std::string>{"click"});
  // 200 wide at rest becomes 188 while held; the tolerance of half a pixel leaves room for an
  // animation that is almost done.
  EXPECT_NEAR(held.width, rest.width * 0.94f, 0.5f);
  EXPECT_NEAR(held.center().x, rest.center().x, 0.01f);
  EXPECT_NEAR(held.center().y, rest.center().y, 0.01f);
  EXPECT_NEAR(label.width, held.width, 0.01f) << "what is on the button shrinks with it";
  EXPECT_EQ(ButtonOf("Play")->GetComponent<RectTransform>()->screenRect()->width, rest.width);
  h.MouseUp();
  // Ten frames rather than one give the button time to grow back fully before its width is
  // compared exactly.
  h.Step(10);
  EXPECT_EQ(drawn("Canvas/Play").width, rest.width) << "back to its size once let go";
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  EXPECT_EQ(sounds.size(), 1u) << "the release plays nothing more";

  h.MouseDown(locked);
  h.Step();
  // Play's resting width serves for Locked too, as both are laid out 200 wide.
  EXPECT_EQ(drawn("Canvas/Locked").width, rest.width);
  EXPECT_EQ(sounds.size(), 1u);
  h.MouseUp();
  h.Step();
  Time::SetTimeScale(1);
  // Drops the lambda while the vector it refers to still exists; a later press would otherwise
  // write to a dead local.
  Button::SetSoundPlayer(nullptr);
}

TEST_F(UiButtons, ANonInteractableButtonIgnoresClicksAndBecomesUsableWhenUnlocked) {
  h.Tap(locked);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(ButtonOf("Locked")->isPressed());
  EXPECT_EQ(picker()->picks, 0) << "a locked button still covers what is below it";
  // Calling Click directly is refused as well, so the lock does not rest on the pointer handling
  // alone.
  EXPECT_FALSE(ButtonOf("Locked")->Click());

  ButtonOf("Locked")->interactable = true;
  h.Tap(locked);
  EXPECT_EQ(clicks, std::vector<std::string>{"Locked"});

  // Locked between press and release: no click.
  h.MouseDown(locked);
  h.Step();
  // The press was accepted while the button was usable, so this shows that the state is checked
  // again at the release.
  ButtonOf("Locked")->interactable = false;
  h.MouseUp();
  h.Step();
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiButtons, AButtonOverTheWorldTakesTheTap) {
  h.Tap(play);
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  EXPECT_EQ(picker()->picks, 0);
  EXPECT_TRUE(picker()->sawOverUI);

  picker()->sawOverUI = false;
  h.Tap(empty);
  EXPECT_EQ(picker()->picks, 1) << "a tap beside the UI reaches the world";
  EXPECT_FALSE(picker()->sawOverUI);

  // A hidden button takes nothing.
  h.Find("Canvas/Play")->SetActive(false);
  h.Tap(play);
  // Up from 1: with the button inactive, the same point that was covered before now reaches the
  // world.
  EXPECT_EQ(picker()->picks, 2);
  EXPECT_EQ(clicks.size(), 1u);
}

// The bar is 400 wide and centred on 640, so it runs from 440 to 840. A value of 0.25 makes the
// fill 100 wide from the left edge, and a pointer at x maps to (x - 440) / 400.
TEST_F(Ui, SliderValueIsClampedAndDrivesItsFillAndPointerDrags) {
  h.AddScene("Load", [this](Scene& s) {
    GameObject* canvas = Canvas(s);
    GameObject* bar = Element(canvas, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    bar->AddComponent<Image>();
    GameObject* fill = Element(bar, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* slider = bar->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    return true;
  });
  ASSERT_TRUE(h.LoadScene("Load"));
  auto* slider = h.Find("Canvas/Bar")->GetComponent<Slider>();
  int changes = 0;
  slider->onValueChanged.AddListener([&] { ++changes; });
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  ExpectRect(RectOf("Canvas/Bar/Fill"), 440, 340, 100, 40, "quarter fill");
  slider->SetValue(7);
  EXPECT_FLOAT_EQ(slider->value(), 1);
  slider->SetValue(7);
  // The two changes are to 0.25 and to 1. The second 7 is clamped to 1 before it is compared, so
  // it equals the present value and raises no event.
  EXPECT_EQ(changes, 2) << "setting the same value again changes nothing";

  // The press alone sets the value, before any drag: (540 - 440) / 400 = 0.25. Dragging to 740
  // then gives 0.75.
  h.MouseDown({540, 360});
  h.Step();
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  h.MouseMove({740, 360});
  h.Step();
  h.MouseUp();
  h.Step();
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
}

TEST_F(Ui, ScriptsPressButtonsBoundInSceneFilesThroughThePointer) {
  namespace fs = std::filesystem;
  // Kept to be put back at the end, because the path belongs to the application and not to this
  // harness.
  std::string oldAssets = Application::assetsPath();
  fs::path dir = fs::path(h.dataDir()) / "assets";
  fs::create_directories(dir / "scenes");
  Application::SetAssetsPath(dir.string());
  // Two buttons bind Door.Open: the first is locked, so the second is pressed.
  std::ofstream(dir / "scenes" / "Gate.json") << R"({"objects": [
    {"name": "Door", "components": [{"type": "Door", "label": "Canvas/Status"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "CanvasScaler", "referenceResolution": [1280, 720]}],
     "children": [
      {"name": "Status", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 50]},
        {"type": "Text", "text": "shut", "alignment": "MiddleCenter", "raycastTarget": false}]},
      {"name": "LockedOpen", "components": [
        {"type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [160, 60]},
        {"type": "Image", "color": "#808080"},
        {"type": "Button", "interactable": false,
         "onClick": [{"target": "Door", "component": "Door", "method": "Open"}]}]},
      {"name": "Open", "components": [
        {"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [160, 60]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Door", "component": "Door", "method": "Open"}]}]}
    ]}]})";
  h.AddSceneFile("Gate", "Gate.json");
  ASSERT_TRUE(h.LoadScene("Gate")) << (h.log().empty() ? "" : h.log().back().text);
  // The text is checked before and after, so the label's change can only come from the press
  // between them.
  ScriptResult r = ScriptRunner(h).Run("expect text @Canvas/Status \"shut\"\npress Door.Open\nexpect text @Canvas/Status \"open\"\n", "gate.script");
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(h.Find("Door")->GetComponent<Door>()->opened, 1);

  // Tapping the locked one by reference goes through the pointer and does nothing.
  r = ScriptRunner(h).Run("tap @Canvas/LockedOpen\n", "gate.script");
  // A tap that has no effect is still a successful script step, unlike "press", which fails when
  // it finds no button to press.
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(h.Find("Door")->GetComponent<Door>()->opened, 1);

  // Now both buttons bound to Door.Open are locked, so the search by method finds none and the
  // script reports why.
  h.Find("Canvas/Open")->GetComponent<Button>()->interactable = false;
  r = ScriptRunner(h).Run("press Door.Open\n", "gate.script");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("no interactable button on screen calls Door.Open"), std::string::npos) << r.message;

  // A panel laid over the screen covers the button: a finger could not press it, nor can a script.
  h.Find("Canvas/Open")->GetComponent<Button>()->interactable = true;
  // Added as the canvas's last child, so it comes after the button in hierarchy order and lies on
  // top. Stretching with zero margins fills the canvas, and the Image gives the pointer something
  // to hit.
  GameObject* cover = GameObject::Create("Cover");
  cover->transform().SetParent(&h.Find("Canvas")->transform(), false);
  cover->AddComponent<RectTransform>()->Stretch(0, 0, 0, 0);
  cover->AddComponent<Image>();
  r = ScriptRunner(h).Run("press Door.Open\n", "gate.script");
  EXPECT_FALSE(r.ok) << "pressed a covered button";
  EXPECT_EQ(h.Find("Door")->GetComponent<Door>()->opened, 1);
  Application::SetAssetsPath(oldAssets);
}

}  // namespace
}  // namespace eng::test
