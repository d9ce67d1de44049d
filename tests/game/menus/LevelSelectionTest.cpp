// The level-selection screen on its real scene: modes opened by progress (a counter above 6)
// and for coins, the level buttons and cards of a mode, the scenes a level loads, the
// parking-jam trial, the loading bar and a second choice of a mode in one visit.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawItems.h"
#include "engine/core/Screen.h"

#include <algorithm>
#include <filesystem>
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/LevelBests.h"
#include "game/core/StarRow.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/menus/KVR_LevelSelection.h"

namespace {

// Drives the level-selection scene by script steps and checks the buttons, card pictures, save
// record and loaded scene that result. A test prepares the record through Open, which saves it and
// then loads the screen, since locks and counters are read from it as the screen is built.
// Choosing a mode fills its panel of level buttons, and tapping a level sets CurrentLevel and
// starts the next scene. Relaunch begins a new launch on the same data folder, so what an earlier
// case saved is still there unless the next one sets it again.
class LevelSelection : public menustest::MenusTest {
 protected:
  /// A record as a save file would give it, then the screen.
  game::SaveData& Open(const std::function<void(game::SaveData&)>& set = {}) {
    // The start-up step comes first because it makes the record that the callback is given by
    // reference.
    game::RunStartUpStep();
    if (set) set(*game::SaveData::Instance);
    // Saved before the scene loads, so the file and the live record agree when the screen starts.
    game::KVR_SaveLoad::SaveProgress();
    Load("LevelSelection");
    h->Step(1);
    return *game::SaveData::Instance;
  }
  // Needs the level-selection scene to be loaded: the found object is dereferenced at once, so
  // this cannot be used after a level has moved on to another scene.
  game::KVR_LevelSelection& Screen() { return *eng::GameObject::FindObjectOfType<game::KVR_LevelSelection>(); }
  // A card's state is read from its picture's name: CardLocked, CardCurrent or CardCleared. The
  // parking mode has a panel of its own, which is why the panel can be passed in.
  std::string Card(int n, const std::string& panel = "LevelsPanel") {
    return h->Find("Canvas/" + panel + "/" + std::to_string(n))->GetComponent<eng::Image>()->sprite;
  }
  // Levels count from 1 and the list from 0, so level 1 is entry 0. A level beyond the list throws
  // instead of reading past its end.
  bool Open(int level) { return Screen().LevelButtons.at(level - 1)->interactable; }
  std::string SavedFile() {
    // The pending save is completed first, so the text read back includes the latest SaveProgress.
    game::KVR_SaveLoad::FinishSaving();
    return *eng::File::ReadAllText(eng::File::Join(dataDir_, "SavedGame.json"));
  }
};

TEST_F(LevelSelection, AFreshRecordOpensModeOneAndItsFirstLevelOnly) {
  Open();
  for (int m = 2; m <= 7; ++m) Run("expect not-interactable @KVR_LevelSelection.Mode" + std::to_string(m) + "\n");
  Run("expect active @Canvas/ModesPanel/Mode2/Lock\nexpect active @KVR_LevelSelection.TryModeBtn\n"
      "press KVR_LevelSelection.ModeSelect 1\nframes 1\nexpect active @KVR_LevelSelection.LevelsPanel\n"
      "expect interactable @KVR_LevelSelection.LevelsPanel/1\nexpect not-interactable @KVR_LevelSelection.LevelsPanel/2\n"
      "expect inactive @KVR_LevelSelection.LevelsPanel/1/Lock\nexpect active @KVR_LevelSelection.LevelsPanel/2/Lock\n");
  EXPECT_EQ(Card(1), "menus/CardCurrent");
  for (int n = 2; n <= 6; ++n) EXPECT_EQ(Card(n), "menus/CardLocked");
  EXPECT_EQ(Events("levelselection_started"), 1);
  EXPECT_EQ(Count("ShowInterstitial 2"), 1);  // SelectionScene
  EXPECT_EQ(game::GameManager::totalLevelsCount, 6);
  // The script steps name what they did not find.
  eng::ScriptResult r = TryRun("press KVR_LevelSelection.ModeSelect 9\n");
  // TryRun returns the failed step's message instead of failing the test, which lets the wording
  // itself be checked.
  EXPECT_NE(r.message.find("no interactable button on screen calls KVR_LevelSelection.ModeSelect with 9"), std::string::npos);
  r = TryRun("expect interactable @Canvas/TopBar/Title\n");
  EXPECT_NE(r.message.find("has no button or other control"), std::string::npos) << r.message;
  r = TryRun("expect link \"https://example.com/\"\n");
  EXPECT_NE(r.message.find("expected the last opened link"), std::string::npos) << r.message;
  r = TryRun("tap @KVR_LevelSelection.LevelsPanel/9\n");
  EXPECT_NE(r.message.find("no object '9' below 'Canvas/LevelsPanel'"), std::string::npos) << r.message;
}

// A finished level's card shows the stars of its best finish, kept per mode; a level never
// finished shows none.
TEST_F(LevelSelection, EachCardShowsTheStarsOfItsModesBestFinish) {
  // The arguments are mode, level, stars and time.
  game::LevelBests::Record(1, 1, 3, 12.5f);
  game::LevelBests::Record(1, 2, 1, 40);
  game::LevelBests::Record(1, 2, 2, 44);  // more stars on a slower run: the stars are kept, the time too
  Open([](game::SaveData& s) { s.VehicleLevel = s.ArmyLevel = 3; s.Mode6 = true; });
  // A missing or hidden star row counts as 0, so a card that was never finished passes whether its
  // row is absent or just switched off.
  auto stars = [&](int n) -> int {
    eng::GameObject* row = h->Find("Canvas/LevelsPanel/" + std::to_string(n) + "/Stars");
    return row && row->activeInHierarchy() ? row->GetComponent<game::StarRow>()->shown() : 0;
  };
  Run("press KVR_LevelSelection.ModeSelect 1\nframes 1\n");
  EXPECT_EQ(stars(1), 3);
  EXPECT_EQ(stars(2), 2);
  EXPECT_EQ(stars(3), 0);
  // Stars and time are kept apart: the second finish raised the stars from 1 to 2, but its 44 did
  // not replace the better 40.
  EXPECT_EQ(game::LevelBests::Get(1, 2).bestTime, 40);
  Relaunch();
  Open([](game::SaveData& s) { s.ModesNum = 6; s.VehicleLevel = s.ArmyLevel = 3; s.Mode6 = true; });
  Run("press KVR_LevelSelection.ModeSelect 6\nframes 1\n");
  // The finishes above were recorded for mode 1, so none of them may show on mode 6's cards.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(stars(n), 0) << n;
}

TEST_F(LevelSelection, EveryLockedModeCardsTitleIsDrawnClearOfItsLockIcon) {
  Open();
  for (int m = 2; m <= 7; ++m) {
    const std::string card = "Canvas/ModesPanel/Mode" + std::to_string(m);
    // The title is measured by the text as drawn, not by the size of its object, since only the
    // letters can run into the icon.
    eng::UiRect title = DrawnTextBox(card + "/Title"), icon = DrawnRect(card + "/Lock/Icon"), box = DrawnRect(card);
    // An empty title would pass the two position checks below, so some width is required first.
    EXPECT_GT(title.width, 0) << card;
    EXPECT_LT(title.xMax(), icon.x) << card;
    EXPECT_GE(title.x, box.x) << card;
  }
}

TEST_F(LevelSelection, ModeTwoOpensWhenModeOnesCounterPassesSixNotAtSix) {
  Open([](game::SaveData& s) { s.VehicleLevel = 6; });
  Run("expect not-interactable @KVR_LevelSelection.Mode2\n");
  EXPECT_FALSE(game::SaveData::Instance->Mode2);
  Relaunch();
  // The counter must pass 6: at 6 the sixth level is still the current one, and at 7 it has been
  // finished.
  Open([](game::SaveData& s) { s.VehicleLevel = 7; });
  Run("expect interactable @KVR_LevelSelection.Mode2\nexpect inactive @Canvas/ModesPanel/Mode2/Lock\n"
      "expect not-interactable @KVR_LevelSelection.Mode3\n");
  // Open saved the record before the screen existed, with Mode2 still false, so this text can only
  // come from a save made by the screen itself.
  EXPECT_NE(SavedFile().find("\"Mode2\": true"), std::string::npos);  // saved at once
}

TEST_F(LevelSelection, ACounterOfNineOpensTheSixPlayableLevelsAllDrawnCleared) {
  Open([](game::SaveData& s) { s.VehicleLevel = 9; });
  Run("press KVR_LevelSelection.ModeSelect 1\nframes 1\n");
  // Levels below the counter are drawn cleared. With the counter at 9 that covers all six cards,
  // and none is left as the current one.
  for (int n = 1; n <= 6; ++n) {
    EXPECT_TRUE(Open(n)) << n;
    EXPECT_EQ(Card(n), "menus/CardCleared") << n;
  }
  Screen().PlayableLevels = 4;
  // The limit is read when the buttons are set up, so they have to be set up again. The smaller
  // value wins: counter 9 with 4 playable levels opens 4.
  Screen().LevelsInit();
  EXPECT_TRUE(Open(4));
  EXPECT_FALSE(Open(5));  // beyond the playable levels, whatever the counter says
}

TEST_F(LevelSelection, UnlockedScreensOpenThePlayableLevelsWhateverTheCounters) {
  Open();
  // Both values are set before the mode is chosen, because the choice is what sets up the buttons.
  // On this fresh record a locked screen would open level 1 only.
  Screen().Locked = false;
  Screen().PlayableLevels = 5;
  Run("press KVR_LevelSelection.ModeSelect 1\nframes 1\n");
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Open(n), n <= 5) << n;
}

TEST_F(LevelSelection, ACoinUnlockNeedsTheWholePrice) {
  // One coin short of the price of 1000: the tap must neither take coins nor open the mode.
  Open([](game::SaveData& s) { s.Coins = 999; });
  Run("tap @Canvas/ModesPanel/Mode2/Lock/Unlock\nexpect not-interactable @KVR_LevelSelection.Mode2\n");
  EXPECT_EQ(game::SaveData::Instance->Coins, 999);
  EXPECT_FALSE(game::SaveData::Instance->Mode2);
  // Changed in the live record with the screen still open, so the second tap has to look at the
  // current balance, not at one remembered from the start. 1000 - 1000 leaves 0.
  game::SaveData::Instance->Coins = 1000;
  Run("tap @Canvas/ModesPanel/Mode2/Lock/Unlock\nframes 1\nexpect interactable @KVR_LevelSelection.Mode2\n"
      "expect inactive @Canvas/ModesPanel/Mode2/Lock\nexpect text @Canvas/TopBar/Coins/Amount \"0\"\n");
  EXPECT_TRUE(game::SaveData::Instance->Mode2);
  EXPECT_EQ(game::SaveData::Instance->Coins, 0);
  EXPECT_NE(SavedFile().find("\"Coins\": 0"), std::string::npos);
  Screen().ModeUnlockCoins(6);  // no such mode: nothing
  EXPECT_FALSE(game::SaveData::Instance->Mode7);
  Screen().ModeSelect(9);  // no such mode either: the choice stays
  EXPECT_EQ(game::SaveData::Instance->ModesNum, 1);
  EXPECT_TRUE(h->LogContains("there is no mode 9"));
}

TEST_F(LevelSelection, EachModeLoadsItsScene) {
  struct Case {
    int mode;
    const char* panel;
    const char* scene;
  } cases[] = {{1, "LevelsPanel", "PlayerSelection"}, {2, "LevelsPanel", "GamePlay"}, {4, "ParkingLevelsPanel", "ParkingMode"}};
  for (const Case& c : cases) {
    // Each case starts from a new launch, so the event count below starts again and one
    // levelselection_end is expected every time.
    Relaunch();
    // Opened by their flags, so the level counters play no part in reaching modes 2 and 4.
    Open([](game::SaveData& s) { s.Mode2 = s.Mode4 = true; });
    // Mode 1 goes to PlayerSelection first, while the other two go straight to their play scene.
    // The loading screen must be up right after the tap, and the scene is checked a second later.
    Run("press KVR_LevelSelection.ModeSelect " + std::to_string(c.mode) + "\nframes 1\n" +
        "tap @KVR_LevelSelection." + (c.mode == 4 ? "ParkinglevelPanel" : "LevelsPanel") + "/1\n" +
        "expect active @KVR_LevelSelection.LoadingScreen\nwait 1\nexpect scene " + c.scene + "\n");
    EXPECT_EQ(game::SaveData::Instance->ModesNum, c.mode) << c.scene;
    EXPECT_EQ(game::GameManager::Instance().CurrentLevel, 1);
    EXPECT_EQ(Events("levelselection_end"), 1) << c.scene;
  }
}

TEST_F(LevelSelection, TheParkingPanelFollowsTheParkingCounter) {
  Open([](game::SaveData& s) {
    s.Mode4 = true;
    s.ParkingLevel = 2;
  });
  Run("press KVR_LevelSelection.ModeSelect 4\nframes 1\nexpect interactable @KVR_LevelSelection.ParkinglevelPanel/2\n"
      "expect not-interactable @KVR_LevelSelection.ParkinglevelPanel/3\n");
  // With ParkingLevel at 2, level 1 is cleared, level 2 is current and level 3 stays locked.
  EXPECT_EQ(Card(1, "ParkingLevelsPanel"), "menus/CardCleared");
  EXPECT_EQ(Card(2, "ParkingLevelsPanel"), "menus/CardCurrent");
}

TEST_F(LevelSelection, ChoosingAgainRebuildsTheButtonsWithoutDoubledListeners) {
  Open([](game::SaveData& s) {
    s.Mode2 = true;
    s.AnimalLevel = 4;
  });
  Run("press KVR_LevelSelection.ModeSelect 1\nframes 1\npress KVR_LevelSelection.Back\nframes 1\n"
      "press KVR_LevelSelection.ModeSelect 2\nframes 1\n");
  ASSERT_EQ(Screen().LevelButtons.size(), 6u);
  // Setting up a button gives it two listeners. If the second choice of a mode added to the first
  // one's, there would be four, and a tap would run its handlers twice.
  for (auto& b : Screen().LevelButtons) EXPECT_EQ(b->onClick.listenerCount(), 2u) << b->gameObject().name();
  // The cards now follow mode 2's own counter, AnimalLevel at 4, and not the one of the mode
  // chosen before.
  EXPECT_EQ(Card(4), "menus/CardCurrent");
  Run("tap @KVR_LevelSelection.LevelsPanel/3\n");
  EXPECT_EQ(game::GameManager::Instance().CurrentLevel, 3);
}

TEST_F(LevelSelection, TheTitleNamesTheShownPanelAndComesBackWithTheModes) {
  Open([](game::SaveData& s) { s.Mode4 = true; });
  Run("expect text @Canvas/TopBar/Title \"CHOOSE A MODE\"\n");
  struct Case {
    int mode;
    const char* panel;
    const char* title;
  } cases[] = {{1, "LevelsPanel", "ROAD VEHICLES - CHOOSE A LEVEL"}, {4, "ParkingLevelsPanel", "PARKING - CHOOSE A LEVEL"}};
  // The cases share one launch: each ends back on the modes panel, which is where the next one
  // begins.
  for (const Case& c : cases) {
    // One way back: the top bar's BACK goes from the levels to the modes, and from there home.
    Run("tap @Canvas/ModesPanel/Mode" + std::to_string(c.mode) + "\nframes 1\nexpect active @Canvas/" + c.panel +
        "\nexpect text @Canvas/TopBar/Title \"" + c.title + "\"\ntap @Canvas/TopBar/Back\nframes 1\n"
        "expect active @Canvas/ModesPanel\nexpect inactive @Canvas/" + c.panel +
        "\nexpect text @Canvas/TopBar/Title \"CHOOSE A MODE\"\nexpect scene LevelSelection\n");
    EXPECT_FALSE(h->Find("Canvas/" + std::string(c.panel) + "/Modes")) << "a second way back on the panel";
  }
  // On the modes panel the same button leaves the screen. The second gives the main menu time to
  // load.
  Run("tap @Canvas/TopBar/Back\nwait 1\nexpect scene MainMenu\n");
}

TEST_F(LevelSelection, TheTrialLoadsTheParkingJamOnceAndTheBoughtModeAsModeSeven) {
  Open();
  Run("press KVR_LevelSelection.TestParkingJamMode\nwait 1\nexpect scene ParkingJamMode\n");
  EXPECT_EQ(game::SaveData::Instance->ModesNum, 1);  // a trial keeps the mode
  Relaunch();
  Open([](game::SaveData& s) { s.ParkingJamFirstTrial = true; });
  Run("expect inactive @KVR_LevelSelection.TryModeBtn\n");
  // Called directly, because the button is hidden by now and a script press needs an interactable
  // button on screen. With the trial used up, the call must load nothing.
  Screen().TestParkingJamMode();
  // The same second in which the successful trial above reached its scene, so staying here means
  // that no load was started.
  h->RunSeconds(1);
  EXPECT_EQ(Scene(), "LevelSelection");
  Relaunch();
  Open([](game::SaveData& s) { s.Mode7 = true; });
  // Unlike the trial, entering the bought mode does change the stored mode, to 7.
  Run("press KVR_LevelSelection.ParkingJamModeSelect 7\nwait 1\nexpect scene ParkingJamMode\n");
  EXPECT_EQ(game::SaveData::Instance->ModesNum, 7);
}

TEST_F(LevelSelection, BuyingTheParkingJamOnTheScreenTakesTheTrialAway) {
  struct Case {
    int coins;
    const char* buy;  // the taps that buy the mode
  } cases[] = {{30000, "tap @Canvas/ModesPanel/Mode7/Lock/Videos\nframes 1\ntap @Canvas/UnlockPanel/Card/Coins\n"},
               {30000, "tap @Canvas/ModesPanel/Mode7/Lock/Unlock\n"}};
  // Both ways to buy, through the unlock panel and straight from the lock, cost the whole 30000
  // and leave 0.
  for (const Case& c : cases) {
    Relaunch();
    Open([&](game::SaveData& s) {
      s.Coins = c.coins;
      s.Mode7 = s.ParkingJamFirstTrial = false;  // the case before bought it on the same folder
    });
    // The trial button is checked as showing before the purchase, so its absence afterwards is due
    // to the purchase alone.
    Run(std::string("expect active @KVR_LevelSelection.TryModeBtn\n") + c.buy +
        "frames 1\nexpect interactable @KVR_LevelSelection.Mode7\nexpect inactive @KVR_LevelSelection.TryModeBtn\n");
    EXPECT_EQ(game::SaveData::Instance->Coins, 0) << c.coins;
  }
}

TEST_F(LevelSelection, TheBarFillsWithTheLoadAndJumpsToFullAtNineTenths) {
  Open();
  Run("press KVR_LevelSelection.ModeSelect 1\nframes 1\ntap @KVR_LevelSelection.LevelsPanel/1\n");
  // The load exists only once a level has been tapped.
  ASSERT_TRUE(Screen().async);
  Screen().async->allowSceneActivation = false;  // hold the load at 0.9 to look at the bar
  eng::Image& bar = *Screen().FillBar;
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    h->Step(1);
    seen.push_back(bar.fillAmount());
  }
  // Progress grows by 0.3 a step here, and the bar shows it as it is until 0.9. At the third step
  // 0.9 is drawn as 1, since a load that waits for activation goes no further than that.
  EXPECT_NEAR(seen[0], 0.3f, 1e-4);
  EXPECT_NEAR(seen[1], 0.6f, 1e-4);
  EXPECT_FLOAT_EQ(seen[2], 1.0f);  // progress 0.9
  EXPECT_FLOAT_EQ(seen[3], 1.0f);
  EXPECT_EQ(Scene(), "LevelSelection");
  // Letting the scene activate is all the held load was waiting for: two steps later the next
  // scene is in place.
  Screen().async->allowSceneActivation = true;
  h->Step(2);
  EXPECT_EQ(Scene(), "PlayerSelection");
}

// Escape presses the screen's BACK on the desktop (the levels go back to the modes, the modes
// to the main menu); on a phone the back key returns by the screen's own rule.
TEST_F(LevelSelection, TheBackKeyReturnsAsTheButtonDoes) {
  Open();
  // Return presses the focused mode, so the keys alone reach the levels. The first Escape goes
  // back to the modes and the second leaves for the main menu.
  Run("key Return\nframes 2\nexpect active @KVR_LevelSelection.LevelsPanel\nkey Escape\nframes 1\n"
      "expect inactive @KVR_LevelSelection.LevelsPanel\nexpect scene LevelSelection\nkey Escape\nwait 1\n"
      "expect scene MainMenu\n");
  Open();
  // The platform is one setting for the whole program, so it is put back to Desktop below before
  // the button is tried and other tests run.
  eng::Application::SetPlatform(eng::RuntimePlatform::Android);
  // Here the main menu is expected after a single frame, without the second that the desktop steps
  // allow.
  Run("key Escape\nframes 1\nexpect scene MainMenu\n");
  eng::Application::SetPlatform(eng::RuntimePlatform::Desktop);
  Open();
  Run("press KVR_LevelSelection.Back\nwait 1\nexpect scene MainMenu\n");
}

}  // namespace

// A level added to a mode's list gets its card on the level screen with no other file to
// change: the panel's cards are copied and laid out for the list's length.
TEST_F(LevelSelection, AModeWithMoreLevelsGetsACardForEachFittedInThePanel) {
  namespace fs = std::filesystem;
  // The whole assets folder is copied into the test's data folder, so the edited scene never
  // touches the real one.
  const fs::path assets = fs::path(dataDir_) / "assets";
  fs::copy(eng::Application::assetsPath(), assets, fs::copy_options::recursive);
  const fs::path scene = assets / "scenes" / "GamePlay.json";
  std::string text = *eng::File::ReadAllText(scene.string());
  // The new entries go in straight after this bracket and end in a comma, so the existing ones
  // follow and the text stays valid JSON. Two entries added to six make eight.
  const std::string first = "\"Vehicles_Levels\": [";
  // If the scene's text is ever laid out differently, the test stops at the check below instead of
  // inserting at a wrong place.
  const size_t at = text.find(first);
  ASSERT_NE(at, std::string::npos);
  // Levels 7 and 8 play the first level's prefab again.
  text.insert(at + first.size(), "{\"LevelObject\": {\"prefab\": \"levels/Vehicles01\"}}, {\"LevelObject\": {\"prefab\": \"levels/Vehicles02\"}}, ");
  ASSERT_TRUE(eng::File::WriteAllText(scene.string(), text));
  const std::string before = eng::Application::assetsPath();
  eng::Application::SetAssetsPath(assets.string());
  struct Restore {
    std::string path;
    // A failed ASSERT returns from the test early, so a destructor puts the path back. Otherwise
    // later tests would load the edited copy.
    ~Restore() { eng::Application::SetAssetsPath(path); }
  } restore{before};

  // A counter of 8 reaches the last added level, so all eight buttons should be open.
  Open([](game::SaveData& s) { s.VehicleLevel = 8; });
  Run("press KVR_LevelSelection.ModeSelect 1\nframes 1\n");
  ASSERT_EQ(Screen().LevelButtons.size(), 8u);
  std::vector<eng::UiDrawItem> items;
  // Collected once, after the mode's panel has been laid out. The rectangles are where the cards
  // are drawn on screen, so they can be compared with the screen's size and with each other.
  eng::CollectUiDrawItems(items);
  std::vector<eng::UiRect> cards;
  for (int n = 1; n <= 8; ++n) {
    EXPECT_TRUE(Open(n)) << n;
    eng::GameObject* card = h->Find("Canvas/LevelsPanel/" + std::to_string(n));
    ASSERT_TRUE(card && card->activeInHierarchy()) << n;
    auto drawn = std::find_if(items.begin(), items.end(), [&](const eng::UiDrawItem& i) {
      // The object must be the card itself: its number, stars and lock are objects of their own
      // and would give other rectangles.
      return i.object == card && i.kind == eng::UiDrawKind::Image;
    });
    ASSERT_NE(drawn, items.end()) << "card " << n << " is not drawn";
    cards.push_back(drawn->rect);
  }
  EXPECT_EQ(h->Find("Canvas/LevelsPanel/8/Number")->GetComponent<eng::Text>()->text, "8");
  const eng::Vec2 screen{static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
  auto overlap = [](const eng::UiRect& a, const eng::UiRect& b) {
    // Cards that only touch do not overlap: if one ends at x = 100 and the next starts there, 100
    // < 100 is false.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  };
  for (size_t i = 0; i < cards.size(); ++i) {
    const eng::UiRect& c = cards[i];
    EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.xMax() <= screen.x && c.yMax() <= screen.y) << "card " << i + 1 << " leaves the screen";
    // Starting at i + 1 compares each pair once and no card with itself: 28 pairs for 8 cards.
    for (size_t j = i + 1; j < cards.size(); ++j)
      EXPECT_FALSE(overlap(c, cards[j])) << "cards " << i + 1 << " and " << j + 1 << " overlap";
  }
}
