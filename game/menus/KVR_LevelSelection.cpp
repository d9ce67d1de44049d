/*
 * Works as a chain from mode to level to scene load, with the chosen mode held in the progress
 * record and not in the component. Start opens the modes already earned. ModeSelect then writes
 * ModesNum, CacheButtons picks the matching panel and wires its buttons, and LevelsInit decides
 * which of them respond. A pressed level goes through PlayLevel to the LevelStart coroutine, which
 * reads ModesNum again to choose the scene. Loads of a level and of the previous screen leave
 * their operation in async, and Update turns its progress into the bar.
 */
#include "game/menus/KVR_LevelSelection.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/menus/LevelSelectionCard.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/KVR_AdsManager.h"

namespace game {

namespace {

// Has no null check, so SaveData::Instance must be set before the call; Update tests it first.
SaveData& Record() { return *SaveData::Instance; }

// Mode 1 has no flag and gets null like any unknown number. Unlock checks for that;
// ModeUnlockwdLevels dereferences the result directly, which holds only because it asks for 2 to
// 7.
bool* ModeFlag(SaveData& s, int mode) {
  switch (mode) {
    case 2: return &s.Mode2;
    case 3: return &s.Mode3;
    case 4: return &s.Mode4;
    case 5: return &s.Mode5;
    case 6: return &s.Mode6;
    case 7: return &s.Mode7;
    default: return nullptr;
  }
}

void Show(eng::GameObject* o, bool on = true) {
  if (o) o->SetActive(on);
}

/// The level number a level button's object is named with; nothing for another name.
std::optional<int> LevelNumber(const eng::GameObject& go) {
  const std::string& n = go.name();
  int v = 0;
  auto r = std::from_chars(n.data(), n.data() + n.size(), v);
  // The whole name must be consumed: "12" gives 12, while "12a", "Back" and an empty name give
  // nothing. A number too large for int is refused through the error code.
  if (r.ec != std::errc() || r.ptr != n.data() + n.size()) return std::nullopt;
  return v;
}

}  // namespace

eng::GameObject* KVR_LevelSelection::ModeButton(int mode) const {
  switch (mode) {
    case 2: return Mode2.Get();
    case 3: return Mode3.Get();
    case 4: return Mode4.Get();
    case 5: return Mode5.Get();
    case 6: return Mode6.Get();
    case 7: return Mode7.Get();
    default: return nullptr;
  }
}

void KVR_LevelSelection::Start() {
  if (FillBar) {
    FillBar->type = eng::ImageType::Filled;  // the bar is cut by its fill amount
    FillBar->SetFillAmount(0);
  }
  // Time scale and audio pause belong to the engine, not to the scene, so values left by a paused
  // level would otherwise carry over.
  eng::Time::SetTimeScale(1);
  eng::AudioListener::SetPause(false);
  Show(LoadingScreen.Get(), false);
  SetTitle(ModesTitle);
  RunStartUpStep();
  GameManager::totalLevelsCount = PlayableLevels;
  ModeUnlockwdLevels();
  // Runs after the mode check, because that call can set Mode7, which also ends the trial offer.
  HideTrialOnceUsedOrOpen();
  AnalyticsManager::Event("levelselection_started", "levelselection_started", "started");
  KVR_AdsManager::ShowInterstitial(SequenceID, "Level Selection");
}

// Opening hides the first child of the mode button, so the order of its children matters. A
// missing button skips only the visible part: the flag is still set and saved.
void KVR_LevelSelection::Unlock(int mode) {
  if (eng::GameObject* b = ModeButton(mode)) {
    if (auto* button = b->GetComponent<eng::Button>()) button->interactable = true;
    if (b->transform().childCount() > 0) b->transform().GetChild(0)->gameObject().SetActive(false);
  }
  if (bool* flag = ModeFlag(Record(), mode)) *flag = true;
  KVR_SaveLoad::SaveProgress();
}

void KVR_LevelSelection::ModeUnlockwdLevels() {
  SaveData& s = Record();
  for (int k = 2; k <= 7; ++k) {
    // A mode opens when the counter of the mode before it is at least 7, or when its own flag is
    // already recorded. With mode 2's counter at 7, k = 3 opens mode 3; at 6 it stays closed
    // unless Mode3 is set. Recorded modes pass through Unlock again so that this visit's buttons
    // are opened too.
    int before = ProgressCounterOfMode(k - 1);
    if (before > 6 || *ModeFlag(s, k)) Unlock(k);
  }
}

void KVR_LevelSelection::ModeSelect(int modenbr) {
  // CacheButtons and LevelsInit take the mode from the record, not as an argument, so it has to be
  // written before they run.
  Record().ModesNum = modenbr;
  KVR_SaveLoad::SaveProgress();
  // The chosen mode's panel is shown before the lists are built, so its cards draw the
  // mode just chosen.
  Show(ModesPanel.Get(), false);
  Show(ParkinglevelPanel.Get(), modenbr == 4);
  Show(LevelsPanel.Get(), modenbr != 4);
  SetTitle(modenbr == 4 ? ParkingLevelsTitle : LevelsTitle);
  CacheButtons();
  LevelsInit();
}

void KVR_LevelSelection::ShowModes() {
  Show(LevelsPanel.Get(), false);
  Show(ParkinglevelPanel.Get(), false);
  Show(ModesPanel.Get(), true);
  SetTitle(ModesTitle);
}

void KVR_LevelSelection::SetTitle(const std::string& text) {
  if (Title) Title->text = text;
}

void KVR_LevelSelection::CacheButtons() {
  // A second choice of a mode in one visit starts from empty lists and no listeners.
  for (auto& [button, id] : wired_)
    if (button) button->onClick.RemoveListener(id);
  wired_.clear();
  LevelButtons.clear();
  ParkingLevelButtons.clear();

  bool parking = Record().ModesNum == 4;
  eng::GameObject* panel = parking ? ParkinglevelPanel.Get() : LevelsPanel.Get();
  auto& list = parking ? ParkingLevelButtons : LevelButtons;
  if (!panel) return;
  std::vector<std::pair<int, eng::Button*>> numbered;
  for (eng::Button* b : panel->GetComponentsInChildren<eng::Button>(true)) {
    // Level buttons are named with their level number; other buttons of the panel (its
    // way back to the modes) are not level buttons.
    auto n = LevelNumber(b->gameObject());
    if (!n) continue;
    numbered.emplace_back(*n, b);
  }
  // Numeric order puts 10 after 9, and the stable sort keeps buttons with the same number in the
  // order they were found.
  std::stable_sort(numbered.begin(), numbered.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [n, b] : numbered) list.emplace_back(b);
  for (size_t i = 0; i < list.size(); ++i) {
    eng::Button* b = list[i].Get();
    // The level comes from the sorted position, not from the name: buttons named 1, 2 and 4 start
    // levels 1, 2 and 3. Names have to run from 1 without gaps to agree with the levels.
    int level = static_cast<int>(i) + 1;
    eng::Ref<KVR_LevelSelection> self(this);
    // The listener tests its Ref first, so a click after the component is gone does nothing. The
    // returned id is kept with the button, since removal needs both.
    wired_.emplace_back(b, b->onClick.AddListener([self, level] {
      if (self) self->PlayLevel(level);
    }));
    wired_.emplace_back(b, b->onClick.AddListener([self] {
      if (self && self->ButtonClick) self->ButtonClick->Play();
    }));
  }
}

void KVR_LevelSelection::LevelsInit() {
  // The parking panel's buttons follow the parking counter like the others follow theirs.
  int mode = Record().ModesNum;
  auto& list = mode == 4 ? ParkingLevelButtons : LevelButtons;
  for (size_t i = 0; i < list.size(); ++i) {
    eng::Button* b = list[i].Get();
    if (!b) continue;
    int pos = static_cast<int>(i);
    if (!Locked) {
      b->interactable = pos < PlayableLevels;
    } else {
      int counter = ProgressCounterOfMode(mode);
      // Positions count from 0, so a counter of 3 opens levels 1 to 3; with PlayableLevels at 6, a
      // counter of 9 still opens only six.
      b->interactable = pos < counter && pos < PlayableLevels;
    }
  }
}

void KVR_LevelSelection::PlayLevel(int level) {
  GameManager::Instance().CurrentLevel = level;
  Show(LoadingScreen.Get());
  StartCoroutine(LevelStart());
  AnalyticsManager::Event("levelselection_end", "levelselection_end", "end");
}

void KVR_LevelSelection::ShowInterstitialIfLoading() {
  if (LoadingSequence) KVR_AdsManager::ShowInterstitial(LoadingSequenceID, "Loading Screen");
}

std::shared_ptr<eng::AsyncOperation> KVR_LevelSelection::LoadAsync(const std::string& scene) {
  auto op = eng::SceneManager::LoadSceneAsync(scene);  // a missing scene logs its line
  // Without an operation no scene change will come, so the overlay is taken down again; left up,
  // it would keep covering the screen.
  if (!op) {
    Show(LoadingScreen.Get(), false);
    if (FillBar) FillBar->SetFillAmount(0);
  }
  return op;
}

eng::Coroutine KVR_LevelSelection::LevelStart() {
  if (LoadingSequence) {
    ShowInterstitialIfLoading();
    // async is not set until this wait is over, so the bar starts to move only with the load
    // itself.
    co_await eng::WaitForSeconds(2);
  }
  int mode = Record().ModesNum;
  Scenes scene = mode == 4 ? ParkingScene : mode == 1 ? RoadVehicleScene : NextScene;
  async = LoadAsync(ScenesName(scene));
  co_return;  // the engine switches to the scene once the load is done
}

void KVR_LevelSelection::ParkingJamModeSelect(int modenbr) {
  Record().ModesNum = modenbr;
  KVR_SaveLoad::SaveProgress();
  Show(LoadingScreen.Get());
  ShowInterstitialIfLoading();
  LoadAsync("ParkingJamMode");
}

// Loads the same scene as ParkingJamModeSelect but leaves ModesNum as it was. The trial flag is
// read here, not set.
void KVR_LevelSelection::TestParkingJamMode() {
  if (Record().ParkingJamFirstTrial) return;
  Show(LoadingScreen.Get());
  ShowInterstitialIfLoading();
  LoadAsync("ParkingJamMode");
}

// Has to run before ModeUnlockCoins, which takes its price from _coin.
void KVR_LevelSelection::CoinGet(int coins) { _coin = coins; }

void KVR_LevelSelection::ModeUnlockCoins(int index) {
  // Index 0 stands for mode 2 and index 5 for mode 7.
  if (index < 0 || index > 5) return;
  SaveData& s = Record();
  if (s.Coins < _coin) return;
  // Coins are taken before Unlock because Unlock saves the record, so the price and the opened
  // mode land in the same save. Exactly 300 coins at a price of 300 are enough and leave 0.
  s.Coins -= _coin;
  Unlock(index + 2);
}

void KVR_LevelSelection::BackBtn() {
  Show(LoadingScreen.Get());
  StartCoroutine(GoBack());
  AnalyticsManager::Event("levelselection_end", "levelselection_end", "end");
}

eng::Coroutine KVR_LevelSelection::GoBack() {
  async = LoadAsync(ScenesName(PreviousScene));
  co_return;  // the engine switches to the scene once the load is done
}

void KVR_LevelSelection::HideTrialOnceUsedOrOpen() {
  // The free trial is offered only while the parking jam is still closed and untried; the
  // unlock panel or the coin unlock can open it while the screen is up.
  const SaveData& s = Record();
  // This only hides: while neither flag is set, the button keeps the state the scene gave it.
  if (s.ParkingJamFirstTrial || s.Mode7) Show(TryModeBtn.Get(), false);
}

void KVR_LevelSelection::Update() {
  if (CoinAmount && SaveData::Instance) CoinAmount->text = std::to_string(Record().Coins);
  if (SaveData::Instance) HideTrialOnceUsedOrOpen();
  if (eng::Application::isMobilePlatform() && eng::Input::GetKey("Escape")) {
    eng::SceneManager::LoadScene(ScenesName(PreviousScene));
  }
  if (async && FillBar) {
    float p = std::clamp(async->progress(), 0.0f, 1.0f);
    // Progress from 0.9 upwards is drawn as a full bar, while 0.45 is drawn as 0.45.
    FillBar->SetFillAmount(p >= 0.9f ? 1.0f : p);
  }
}

// async and wired_ are left out because they are built at run time. The two button lists are
// registered, but CacheButtons clears them at each mode choice, so entries set up in the scene do
// not last.
void KVR_LevelSelection::Reflect(eng::TypeBuilder<KVR_LevelSelection>& t) {
  t.Field("PreviousScene", &KVR_LevelSelection::PreviousScene)
      .Field("NextScene", &KVR_LevelSelection::NextScene)
      .Field("ParkingScene", &KVR_LevelSelection::ParkingScene)
      .Field("RoadVehicleScene", &KVR_LevelSelection::RoadVehicleScene)
      .Field("Locked", &KVR_LevelSelection::Locked)
      .Field("PlayableLevels", &KVR_LevelSelection::PlayableLevels)
      .Field("LoadingScreen", &KVR_LevelSelection::LoadingScreen)
      .Field("LevelsPanel", &KVR_LevelSelection::LevelsPanel)
      .Field("ParkinglevelPanel", &KVR_LevelSelection::ParkinglevelPanel)
      .Field("ModesPanel", &KVR_LevelSelection::ModesPanel)
      .Field("TryModeBtn", &KVR_LevelSelection::TryModeBtn)
      .Field("Title", &KVR_LevelSelection::Title)
      .Field("ModesTitle", &KVR_LevelSelection::ModesTitle)
      .Field("LevelsTitle", &KVR_LevelSelection::LevelsTitle)
      .Field("ParkingLevelsTitle", &KVR_LevelSelection::ParkingLevelsTitle)
      .Field("Mode2", &KVR_LevelSelection::Mode2)
      .Field("Mode3", &KVR_LevelSelection::Mode3)
      .Field("Mode4", &KVR_LevelSelection::Mode4)
      .Field("Mode5", &KVR_LevelSelection::Mode5)
      .Field("Mode6", &KVR_LevelSelection::Mode6)
      .Field("Mode7", &KVR_LevelSelection::Mode7)
      .Field("FillBar", &KVR_LevelSelection::FillBar)
      .Field("ButtonClick", &KVR_LevelSelection::ButtonClick)
      .Field("CoinAmount", &KVR_LevelSelection::CoinAmount)
      .Field("SequenceID", &KVR_LevelSelection::SequenceID)
      .Field("LoadingSequence", &KVR_LevelSelection::LoadingSequence)
      .Field("LoadingSequenceID", &KVR_LevelSelection::LoadingSequenceID)
      .Field("LevelButtons", &KVR_LevelSelection::LevelButtons)
      .Field("ParkingLevelButtons", &KVR_LevelSelection::ParkingLevelButtons)
      .Field("_coin", &KVR_LevelSelection::_coin)
      .Method("ModeSelect", &KVR_LevelSelection::ModeSelect)
      .Method("ParkingJamModeSelect", &KVR_LevelSelection::ParkingJamModeSelect)
      .Method("TestParkingJamMode", &KVR_LevelSelection::TestParkingJamMode)
      .Method("CoinGet", &KVR_LevelSelection::CoinGet)
      .Method("ModeUnlockCoins", &KVR_LevelSelection::ModeUnlockCoins)
      .Method("PlayLevel", &KVR_LevelSelection::PlayLevel)
      .Method("BackBtn", &KVR_LevelSelection::BackBtn)
      .Method("ShowModes", &KVR_LevelSelection::ShowModes);
}

}  // namespace game
