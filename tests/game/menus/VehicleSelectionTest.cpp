// The vehicle-selection screen on its real scene with the shipped catalogue: the saved list
// seeded, read back and merged by name, coin and progress vehicles, buying, the arrows and
// the vehicle handed on to the driving level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MenusFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ModelShape.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/menus/KVR_PlayerSelection.h"
#include "game/core/VehicleCatalogue.h"

namespace {

/// The screen box (pixels, origin bottom-left) that the shown vehicle's meshes cover: the
/// corners of every part's mesh box through the main camera (a cylinder reaches one unit up
/// and down its axis; a modelled part its mesh's bounds).
eng::UiRect VehicleOnScreen(eng::GameObject& vehicle) {
  // The extremes start inverted, so the first corner projected replaces all four of them.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  eng::Camera* cam = eng::Camera::main();
  for (eng::MeshRenderer* r : vehicle.GetComponentsInChildren<eng::MeshRenderer>()) {
    float hy = r->mesh == eng::PrimitiveMesh::Cylinder ? 1.0f : 0.5f;
    eng::Vec3 lo{-0.5f, -hy, -0.5f}, hi{0.5f, hy, 0.5f};
    // A part with a loaded model takes that mesh's own bounds in place of the primitive's box, so
    // the half-height chosen above counts only for parts without one.
    if (const eng::ModelMesh* m = eng::ModelLibrary::Get(r->modelId())) lo = m->boundsMin(), hi = m->boundsMax();
    for (float x : {lo.x, hi.x})
      for (float y : {lo.y, hi.y})
        for (float z : {lo.z, hi.z}) {
          // All eight corners go through the part's own transform first, because a turned or
          // scaled part can have any of them outermost on the screen.
          eng::Vec3 p = cam->WorldToScreenPoint(r->transform().TransformPoint({x, y, z}));
          x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: one spanning x 0
// to 10 and another starting at x 10 are clear of each other.
bool Overlap(const eng::UiRect& a, const eng::UiRect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. Black
// gives 0 and white 1; alpha is ignored.
float Luminance(eng::Color c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

class VehicleSelection : public menustest::MenusTest {
 protected:
  // The order matters: `set` edits the record after the start-up step and before the save, so the
  // file and the record in memory both hold the seeded values when the scene loads. Without `set`
  // the record goes on as the start-up step left it.
  game::SaveData& Open(const std::function<void(game::SaveData&)>& set = {}) {
    game::RunStartUpStep();
    if (set) set(*game::SaveData::Instance);
    game::KVR_SaveLoad::SaveProgress();
    Load("PlayerSelection");
    h->Step(1);
    return *game::SaveData::Instance;
  }
  // Looked up afresh on each call, since a relaunch or a scene load replaces the screen. The
  // selection scene must be loaded, as the result is dereferenced unchecked.
  game::KVR_PlayerSelection& Screen() { return *eng::GameObject::FindObjectOfType<game::KVR_PlayerSelection>(); }
  /// The record as the next launch reads it from the file.
  game::SaveData Saved() {
    // A blank record stands in while the file is read, so nothing held only in memory can pass for
    // saved. The live record is then put back as the same object, and the caller gets a copy.
    auto keep = game::SaveData::Instance;
    game::SaveData::Instance = std::make_shared<game::SaveData>();
    game::KVR_SaveLoad::LoadProgress();
    game::SaveData saved = *game::SaveData::Instance;
    game::SaveData::Instance = keep;
    return saved;
  }
  // Steps forward only: an index at or before the current one presses nothing. The index must lie
  // within the list, because reaching it is the loop's only way out.
  void ShowVehicle(int index) {
    while (Screen().current < index) Run("press KVR_PlayerSelection.Next\n");
  }
};

TEST_F(VehicleSelection, TheFirstVisitWritesTheListFromTheCatalogue) {
  std::vector<game::VehicleEntry> catalogue;
  std::string error;
  ASSERT_TRUE(game::VehicleCatalogue::Load(game::VehicleCatalogue::kRoadVehicles, catalogue, error)) << error;
  // Later tests index this list up to entry 5, so fewer than six vehicles would break them.
  ASSERT_GE(catalogue.size(), 6u);
  Open();
  auto saved = Saved().players;
  ASSERT_EQ(saved.size(), catalogue.size());
  for (size_t i = 0; i < catalogue.size(); ++i) {
    EXPECT_EQ(saved[i].Name, catalogue[i].Name);
    EXPECT_EQ(saved[i].Locked, catalogue[i].Locked);
  }
  EXPECT_EQ(game::VehicleCatalogue::RoadVehicleNames().front(), catalogue.front().Name);
  // The first vehicle is open; the second is a coin vehicle showing its price.
  Run("expect active @Canvas/Play\nexpect inactive @Canvas/Buy\n"
      "expect text @Canvas/InfoCard/Name \"City Hatch\"\n"
      "press KVR_PlayerSelection.Next\nexpect active @Canvas/Buy\nexpect text @Canvas/Buy/Price \"500\"\n"
      "expect inactive @Canvas/Play\nexpect active @Canvas/Locked\n");
  // The bar fills by speed out of 360: 170 / 360 is about 0.472.
  EXPECT_NEAR(Screen().Selection_UI.Speed_Bar->fillAmount(), 170.0f / 360.0f, 1e-5);
  EXPECT_TRUE(Screen().Players[1].PlayerObject->activeSelf());
  EXPECT_FALSE(Screen().Players[0].PlayerObject->activeSelf());
}

TEST_F(VehicleSelection, ALockedProgressVehiclesInfoReadsOnItsPanelClearOfTheVehicle) {
  Open();
  // Rising order suits ShowVehicle, which cannot go back; each pass presses Next at most once.
  for (int i = 0; i < static_cast<int>(Screen().Players.size()); ++i) {
    ShowVehicle(i);
    h->Step(1);
    const game::PlayerAttributes& p = Screen().Players[i];
    // A required level of 0 or less means no level condition, so the info panel must stay hidden,
    // for coin vehicles too.
    if (p.LevelRequired <= 0) {
      Run("expect inactive @Canvas/InfoPanel\n");
      continue;
    }
    Run("expect active @Canvas/InfoPanel\nexpect text @Canvas/InfoText \"" + p.Info + "\"\n");
    eng::UiRect panel = DrawnRect("Canvas/InfoPanel"), text = DrawnTextBox("Canvas/InfoText");
    EXPECT_GT(text.width, 0) << p.Name;
    EXPECT_TRUE(panel.x <= text.x && text.xMax() <= panel.xMax() && panel.y <= text.y && text.yMax() <= panel.yMax())
        << p.Name << ": the text runs off its panel";
    EXPECT_FALSE(Overlap(panel, VehicleOnScreen(*p.PlayerObject))) << p.Name << " stands behind its info";
    float a = Luminance(h->Find("Canvas/InfoText")->GetComponent<eng::Text>()->color);
    float b = Luminance(h->Find("Canvas/InfoPanel")->GetComponent<eng::Image>()->color);
    // WCAG's contrast ratio, lighter over darker with 0.05 added to each; 4.5 is its minimum for
    // normal text. White on black would give 1.05 / 0.05 = 21.
    EXPECT_GE((std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f), 4.5f) << p.Name;
  }
}

TEST_F(VehicleSelection, AProgressVehicleOpensAtItsRequiredLevel) {
  // Levels 1 and 2 fall short of the required 3, and 3 meets it exactly, so the boundary itself
  // must unlock.
  for (int level : {1, 2, 3}) {
    Relaunch();
    Open([&](game::SaveData& s) { s.VehicleLevel = level; });
    ShowVehicle(2);
    const game::PlayerAttributes& p = Screen().Players[2];
    ASSERT_EQ(p.LevelRequired, 3);
    EXPECT_EQ(p.Locked, level < 3) << level;
    if (level < 3)
      Run("expect text @Canvas/InfoText \"" + p.Info + "\"\nexpect inactive @Canvas/Play\nexpect inactive @Canvas/Buy\n");
    else
      Run("expect text @Canvas/InfoText \"\"\nexpect active @Canvas/Play\nexpect inactive @Canvas/Locked\n");
  }
}

TEST_F(VehicleSelection, BuyingNeedsTheWholePrice) {
  // One coin short of the price of 500: the refusal must leave both the coins and the lock
  // untouched.
  Open([](game::SaveData& s) { s.Coins = 499; });
  ShowVehicle(1);
  Run("press KVR_PlayerSelection.BuyCurrentPlayerWithCashPrice\nexpect active @Canvas/NotEnoughCoins\n"
      "press MenuPanel.Close\nexpect inactive @Canvas/NotEnoughCoins\n");
  EXPECT_EQ(game::SaveData::Instance->Coins, 499);
  EXPECT_TRUE(Screen().Players[1].Locked);
  // Only the live record changes here, with no save or reload, so the purchase has to check the
  // coins at the moment of the press.
  game::SaveData::Instance->Coins = 500;
  Run("press KVR_PlayerSelection.BuyCurrentPlayerWithCashPrice\nexpect inactive @Canvas/NotEnoughCoins\n"
      "expect active @Canvas/Play\nexpect inactive @Canvas/Buy\nexpect text @Canvas/TopBar/Coins/Amount \"0\"\n"
      "expect log \"Current player index: 1\"\n");
  // Read from the file, so the purchase itself must have saved both the 500 spent and the opened
  // vehicle.
  game::SaveData saved = Saved();
  EXPECT_EQ(saved.Coins, 0);
  EXPECT_FALSE(saved.players.at(1).Locked);
  // The next visit reads the bought vehicle back.
  Relaunch();
  Open();
  EXPECT_FALSE(Screen().Players[1].Locked);
}

TEST_F(VehicleSelection, OnlyNextAtTheFirstAndOnlyPreviousAtTheLast) {
  Open();
  Run("expect inactive @Canvas/Previous\nexpect active @Canvas/Next\n");
  ShowVehicle(static_cast<int>(Screen().Players.size()) - 1);
  Run("expect active @Canvas/Previous\nexpect inactive @Canvas/Next\npress KVR_PlayerSelection.Previous\n"
      "expect active @Canvas/Next\n");
}

TEST_F(VehicleSelection, AShorterSavedListKeepsItsUnlocksByName) {
  Open([](game::SaveData& s) {
    // The order differs from the catalogue's on purpose: Sports Coupe is entry 0 here but 3 there,
    // so a merge by position would leave it locked and open entry 1 instead.
    s.players = {{"Sports Coupe", false}, {"City Hatch", false}};  // written before vehicles were added
  });
  auto& players = Screen().Players;
  ASSERT_EQ(players[3].Name, "Sports Coupe");
  EXPECT_FALSE(players[3].Locked);  // bought earlier, kept
  EXPECT_TRUE(players[1].Locked);   // new since: the catalogue's flag
  // The merged list must also be written back at full length, not just shown on the screen.
  auto saved = Saved().players;
  ASSERT_EQ(saved.size(), players.size());
  EXPECT_EQ(saved[3].Name, "Sports Coupe");
  EXPECT_FALSE(saved[3].Locked);
  EXPECT_TRUE(saved[5].Locked);
}

TEST_F(VehicleSelection, ThePickedVehicleGoesOnToTheDrivingLevel) {
  // Level 3 is what entry 2 requires; below it the Play button would be hidden.
  Open([](game::SaveData& s) { s.VehicleLevel = 3; });
  ShowVehicle(2);
  Run("press KVR_PlayerSelection.PlayLevels\nexpect active @Canvas/LoadingScreen\nwait 1\nexpect scene GamePlay\n");
  EXPECT_EQ(game::GameManager::Instance().SelectedVehicle, "Pickup");
}

TEST_F(VehicleSelection, TheBackKeyReturnsToTheLevels) {
  Open();
  Run("key Escape\nwait 1\nexpect scene LevelSelection\n");
  Open();
  // Set after the scene is open and before the key press; here the change of scene is expected
  // within a single frame, where the first pass allows a second.
  eng::Application::SetPlatform(eng::RuntimePlatform::Android);
  Run("key Escape\nframes 1\nexpect scene LevelSelection\n");
}

}  // namespace
