// Every screen and every panel of the menus, laid out at 4:3, 16:9 and 21:9:
// each button the player can press lies inside the screen, no two overlap, and on the screens
// with the house-ads banner neither a button nor a panel's card lies under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDrawItems.h"
#include "game/core/GameManager.h"
#include "game/core/LinkPanel.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/menus/KVR_LevelSelection.h"
#include "engine/ui/RectTransform.h"
#include "kits/ads/HouseAdsView.h"
#include "kits/vehicles/TouchControl.h"
#include "kits/vehicles/TouchStick.h"

namespace {

struct Size {
  int w, h;
};
// The shorter side differs too (768, 720 and 1080 pixels), so whatever scales with it, like the
// banner height below, is tried at three sizes.
constexpr Size kSizes[] = {{1024, 768}, {1280, 720}, {2560, 1080}};

// One row of the table below: a menu state and the part of it to check. The scene is loaded first,
// then `open` runs, then the `setUp` script, and only then are the buttons below `root` measured.
struct Screenful {
  const char* scene;
  const char* setUp;  // script steps that bring the state up (after `open`, when given)
  const char* root;   // the buttons looked at: those below this object
  bool banner;        // the house-ads banner shows at the bottom
  void (*open)() = nullptr;
};

// Calls the component directly instead of going through a script step. It needs the scene to be
// loaded already, and does nothing when no such component is found.
void ParkingLevels() {
  if (auto* screen = eng::GameObject::FindObjectOfType<game::KVR_LevelSelection>()) screen->ModeSelect(4);
}

// A panel's row names the panel itself as its root, so buttons behind an open panel are not
// compared with the panel's own. Steps that open something are followed by a frame, so that the
// new state is laid out before it is measured.
const Screenful kScreens[] = {
    {"Consent", "frames 2\n", "Canvas/Consent", false},
    {"MainMenu", "frames 2\n", "Canvas", true},
    {"MainMenu", "frames 2\npress KVR_DailyRewards.ShowDailyRewardsPanel\nframes 1\n", "Canvas/DailyPanel", true},
    {"MainMenu", "frames 2\npress KVR_DailyRewards.ShowDailyRewardsPanel\nframes 1\npress KVR_DailyRewards.ClaimReward\nframes 1\n",
     "Canvas/DailyCollect", true},
    {"MainMenu", "frames 2\ntap @Canvas/TopBar/StoreButton\nframes 1\n", "Canvas/CoinStore", true},
    {"MainMenu", "frames 2\ntap @Canvas/TopBar/StoreButton\nframes 1\ntap @Canvas/CoinStore/Card/Offers\nframes 1\n",
     "Canvas/OfferWall", true},
    {"MainMenu", "frames 2\npress SettingsPanel.Open\nframes 1\n", "Canvas/Settings/Card", true},
    {"MainMenu", "frames 2\npress SettingsPanel.Open\nframes 1\npress SettingsPanel.AskReset\nframes 1\n",
     "Canvas/Settings/ResetConfirm", true},
    {"MainMenu", "frames 2\npress KVR_MainMenu.ShowExitDialogue\nframes 1\n", "Canvas/ExitDialogue", true},
    {"LevelSelection", "frames 2\n", "Canvas", false},
    {"LevelSelection", "frames 2\npress KVR_LevelSelection.ModeSelect 1\nframes 1\n", "Canvas", false},
    {"LevelSelection", "frames 1\n", "Canvas", false, ParkingLevels},
    {"LevelSelection", "frames 2\ntap @Canvas/ModesPanel/Mode7/Lock/Videos\nframes 1\n", "Canvas/UnlockPanel", false},
    {"PlayerSelection", "frames 2\n", "Canvas", false},
    {"GamePlay", "frames 2\n", "GameController", true},
    {"ParkingJamMode", "wait 1\n", "Canvas", true},
};

class ScreenLayout : public menustest::MenusTest {
 protected:
  // The resolution is set through static calls and not through the harness, so it is put back to
  // the fixture's 1280 x 720 here for whatever runs next.
  void TearDown() override {
    eng::Screen::SetResolution(1280, 720);
    MenusTest::TearDown();
  }
  /// The pressable buttons below `root` and the rects their pictures are drawn in.
  std::vector<std::pair<eng::GameObject*, eng::UiRect>> Buttons(const std::string& root) {
    // The draw list is taken once for the whole UI and then searched by object, so the rects are
    // those of the current frame. Run a frame after any change before calling this.
    std::vector<eng::UiDrawItem> items;
    eng::CollectUiDrawItems(items);
    std::vector<std::pair<eng::GameObject*, eng::UiRect>> out;
    std::vector<eng::GameObject*> stack{h->Find(root)};
    // A missing root is reported here, and the null check in the loop then drops it, so the caller
    // gets an empty list.
    EXPECT_TRUE(stack.back()) << "no " << root;
    while (!stack.empty()) {
      eng::GameObject* o = stack.back();
      stack.pop_back();
      // Children are pushed only after this check, so an inactive object takes its whole subtree
      // out of the walk.
      if (!o || !o->activeInHierarchy()) continue;
      for (eng::Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
      auto* b = o->GetComponent<eng::Button>();
      // A disabled button is left out, but its children are already on the stack and are still
      // looked at.
      if (!b || !b->enabled()) continue;
      auto drawn = std::find_if(items.begin(), items.end(), [&](const eng::UiDrawItem& i) {
        return i.object == o && i.kind == eng::UiDrawKind::Image;
      });
      // A button with no image of its own in the draw list has no rect to compare and is left out.
      if (drawn != items.end()) out.emplace_back(o, drawn->rect);
    }
    return out;
  }
  static std::string PathOf(const eng::GameObject* o) {
    std::string path = o->name();
    for (const eng::Transform* p = o->transform().parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
  }
  // Starts at the parent, so an object does not count as inside itself.
  static bool Inside(const eng::GameObject* inner, const eng::GameObject* outer) {
    for (const eng::Transform* p = inner->transform().parent(); p; p = p->parent())
      if (&p->gameObject() == outer) return true;
    return false;
  }
};

TEST_F(ScreenLayout, EveryButtonFitsTheScreenAndNoneOverlapsAnotherFrom4To3To21To9) {
  constexpr float kSlack = 0.5f;  // pixels of rounding
  for (const Screenful& s : kScreens) {
    for (Size size : kSizes) {
      SCOPED_TRACE(std::string(s.scene) + " / " + s.root + " at " + std::to_string(size.w) + "x" + std::to_string(size.h) +
                   " after: " + s.setUp);
      // The folder has to go before the relaunch, which starts on the same folder: otherwise a
      // record saved by one row, such as a claimed daily reward, would carry over into the next.
      std::filesystem::remove_all(dataDir_);  // each layout on a first launch
      Relaunch();
      eng::Screen::SetResolution(size.w, size.h);
      Load(s.scene);
      Run("frames 2\n");
      // Comes after the scene has loaded and run two frames, because the function looks its
      // component up in the live scene.
      if (s.open) s.open();
      Run(s.setUp);
      const float W = static_cast<float>(eng::Screen::width()), H = static_cast<float>(eng::Screen::height());
      // The banner's height follows the shorter side of the screen: at 2560x1080 it is 1080 / 720
      // = 1.5 times as high as at 1280x720. Without a banner the limit is 0, the bottom edge of
      // the screen.
      const float banner =
          s.banner ? kits::HouseAdsView::kBannerHeight * std::min(W, H) / kits::HouseAdsView::kShortSide : 0;
      // A panel's card is not cut by the banner either.
      if (eng::GameObject* root = h->Find(s.root); banner > 0 && root)
        if (eng::GameObject* card = h->Find(std::string(s.root) + "/Card"); card && card->activeInHierarchy()) {
          const eng::UiRect c = DrawnRect(std::string(s.root) + "/Card");
          EXPECT_GE(c.y, banner - kSlack) << s.root << "/Card reaches under the banner";
        }
      auto buttons = Buttons(s.root);
      // With no buttons the loops below would pass without checking anything.
      EXPECT_FALSE(buttons.empty());
      for (size_t i = 0; i < buttons.size(); ++i) {
        const auto& [a, r] = buttons[i];
        // The origin is at the bottom left, so the banner raises the lower limit for y while the
        // other three sides stay at the screen's edges.
        EXPECT_TRUE(r.x >= -kSlack && r.xMax() <= W + kSlack && r.y >= banner - kSlack && r.yMax() <= H + kSlack)
            << PathOf(a) << " at " << r.x << ".." << r.xMax() << " x " << r.y << ".." << r.yMax() << " on " << W << "x"
            << H << (banner > 0 ? " over a banner of " + std::to_string(banner) : std::string());
        // Starting after i compares each pair once and no button with itself.
        for (size_t j = i + 1; j < buttons.size(); ++j) {
          const auto& [b, q] = buttons[j];
          if (Inside(a, b) || Inside(b, a)) continue;  // a button on a card that is a button
          // The width the two rects share, negative when there is a gap. Spans 100..300 and
          // 250..400 give 300 - 250 = 50; spans 100..300 and 320..400 give 300 - 320 = -20.
          // Buttons overlap only when both dx and dy exceed the slack, so neighbours in a row or
          // column pass.
          const float dx = std::min(r.xMax(), q.xMax()) - std::max(r.x, q.x);
          const float dy = std::min(r.yMax(), q.yMax()) - std::max(r.y, q.y);
          EXPECT_FALSE(dx > kSlack && dy > kSlack) << PathOf(a) << " overlaps " << PathOf(b);
        }
      }
    }
  }
}

}  // namespace

namespace {

TEST_F(ScreenLayout, AFuelLevelsGaugeTheFlightReadoutsAndTheMarkerLeaveEachOtherClear) {
  for (Size size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    Relaunch();
    eng::Screen::SetResolution(size.w, size.h);
    // Run here, ahead of the scene, because the next lines write the mode and level into the run's
    // state, which the relaunch has just forgotten. Both must be set before the scene loads.
    game::RunStartUpStep();
    game::SaveData::Instance->ModesNum = 3;
    game::GameManager::Instance().CurrentLevel = 6;  // the long flight on half a tank
    Load("GamePlay");
    Run("frames 3\nexpect active @FuelGauge\nexpect active @Readouts\n");
    const eng::UiRect fuel = DrawnRect("FuelGauge"), readouts = DrawnRect("Readouts");
    // Either one may be the upper; it is enough that their vertical spans do not cross.
    EXPECT_TRUE(fuel.y >= readouts.yMax() || readouts.y >= fuel.yMax())
        << "fuel " << fuel.y << ".." << fuel.yMax() << ", readouts " << readouts.y << ".." << readouts.yMax();
    // The marker to the next ring keeps below them, clamped at the top of its area.
    Run("expect active @Marker\n");
    const eng::UiRect marker = DrawnRect("Marker");
    EXPECT_LT(marker.yMax(), readouts.y) << "marker " << marker.y << ".." << marker.yMax();
  }
}

}  // namespace

namespace {

// A level's opening, before the first key: the on-screen buttons show (mouse and touch) and so do
// the keys legend, the level's hints and, on a low tank, the marker to the next can. None of these
// covers an on-screen button or stick, nor one another, on a 4:3, 16:9 or 21:9 screen.
TEST_F(ScreenLayout, TheOpeningsLegendHintsAndFuelMarkerLeaveTheOnScreenControlsClear) {
  struct Opening {
    int mode, level;
  };
  for (Opening o : {Opening{1, 2}, Opening{2, 1}, Opening{3, 1}}) {
    for (Size size : kSizes) {
      SCOPED_TRACE("mode " + std::to_string(o.mode) + " level " + std::to_string(o.level) + " at " +
                   std::to_string(size.w) + "x" + std::to_string(size.h));
      Relaunch();
      eng::Screen::SetResolution(size.w, size.h);
      game::RunStartUpStep();
      game::SaveData::Instance->ModesNum = o.mode;
      game::GameManager::Instance().CurrentLevel = o.level;
      Load("GamePlay");
      Run("frames 30\nexpect active @GameController/Canvas/HUD/Legend\n");
      // Gives the laid-out rect, not the drawn picture's as in Buttons(). An object without a
      // RectTransform gives no value, and the callers below then skip it.
      auto rectOf = [](eng::GameObject& go) {
        auto* rt = go.GetComponent<eng::RectTransform>();
        return rt ? rt->screenRect() : std::nullopt;
      };
      // Boxes are compared with every control and with one another; controls are not compared
      // among themselves.
      std::vector<std::pair<std::string, eng::UiRect>> controls, boxes;
      for (auto* c : eng::GameObject::FindObjectsOfType<kits::TouchControl>())
        if (auto r = rectOf(c->gameObject()); r && c->gameObject().activeInHierarchy()) controls.emplace_back(PathOf(&c->gameObject()), *r);
      for (auto* c : eng::GameObject::FindObjectsOfType<kits::TouchStick>())
        if (auto r = rectOf(c->gameObject()); r && c->gameObject().activeInHierarchy()) controls.emplace_back(PathOf(&c->gameObject()), *r);
      EXPECT_GE(controls.size(), 3u) << "the on-screen controls show before the first key";
      // Either may be absent or hidden in a given opening, and is then left out instead of
      // failing.
      for (const char* box : {"GameController/Canvas/HUD/Legend", "GameController/Canvas/HUD/FuelMarker"})
        if (eng::GameObject* go = h->Find(box); go && go->activeInHierarchy())
          if (auto r = rectOf(*go)) boxes.emplace_back(box, *r);
      // Hints are found by their parent's name, so each active child of an object called "Hints"
      // becomes a box of its own.
      for (auto* rt : eng::GameObject::FindObjectsOfType<eng::RectTransform>()) {
        eng::Transform* parent = rt->transform().parent();
        if (parent && parent->gameObject().name() == "Hints" && rt->gameObject().activeInHierarchy())
          if (auto r = rt->screenRect()) boxes.emplace_back(PathOf(&rt->gameObject()), *r);
      }
      // The exact count keeps the comparisons below from passing just because a box was not
      // showing.
      if (o.mode == 1) EXPECT_EQ(boxes.size(), 3u) << "road level 2 opens with its hint, the legend and the fuel marker";
      // Same test as for the buttons: the shared width and the shared height must both exceed half
      // a pixel, so boxes that only touch are clear of each other.
      auto overlap = [](const eng::UiRect& a, const eng::UiRect& b) {
        return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > 0.5f && std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > 0.5f;
      };
      for (size_t i = 0; i < boxes.size(); ++i) {
        for (const auto& [name, c] : controls) EXPECT_FALSE(overlap(boxes[i].second, c)) << boxes[i].first << " covers " << name;
        for (size_t j = i + 1; j < boxes.size(); ++j)
          EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " covers " << boxes[j].first;
      }
    }
  }
}

}  // namespace
