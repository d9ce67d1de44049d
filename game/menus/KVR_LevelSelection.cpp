#include "game/menus/KVR_LevelSelection.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoinBalance.h"
#include "game/core/CurrentRecord.h"
#include "game/core/GameManager.h"
#include "game/core/Modes.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/core/SceneChange.h"
#include "game/core/StartUp.h"
#include "game/menus/LevelSelectionCard.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/KVR_AdsManager.h"

namespace game {

namespace {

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

/// Gives a levels panel one card per level of the mode: cards the panel lacks are copies of
/// its last card, cards past the list are hidden, and they are laid out in rows (three a row
/// up to six levels, else four), shrunk when the rows would not fit the panel.
void FitLevelCards(eng::GameObject& panel, int levels) {
  std::vector<std::pair<int, eng::GameObject*>> cards;
  for (int i = 0; i < panel.transform().childCount(); ++i) {
    eng::GameObject& child = panel.transform().GetChild(i)->gameObject();
    if (auto n = LevelNumber(child)) cards.emplace_back(*n, &child);
  }
  if (cards.empty() || levels <= 0) return;
  std::stable_sort(cards.begin(), cards.end(), [](auto& a, auto& b) { return a.first < b.first; });
  while (static_cast<int>(cards.size()) < levels) {
    eng::GameObject* copy = eng::GameObject::Instantiate(cards.back().second, &panel.transform());
    const int n = static_cast<int>(cards.size()) + 1;
    copy->SetName(std::to_string(n));
    if (auto* card = copy->GetComponent<LevelSelectionCard>()) card->Initlevels();  // enabled under its old name
    cards.emplace_back(n, copy);
  }
  constexpr float kStepX = 240, kStepY = 190;
  const int columns = levels <= 6 ? 3 : 4;
  const int rows = (levels + columns - 1) / columns;
  auto* area = panel.GetComponent<eng::RectTransform>();
  const float height = area ? area->sizeDelta.y : rows * kStepY;
  const float width = area ? area->sizeDelta.x : columns * kStepX;
  const float scale = std::min({1.0f, height / (rows * kStepY), width / (columns * kStepX)});
  for (size_t i = 0; i < cards.size(); ++i) {
    eng::GameObject& card = *cards[i].second;
    const int at = static_cast<int>(i);
    card.SetActive(at < levels);
    if (at >= levels) continue;
    const int row = at / columns, column = at % columns;
    const int inRow = std::min(columns, levels - row * columns);
    if (auto* rect = card.GetComponent<eng::RectTransform>()) {
      rect->anchoredPosition = {(column - (inRow - 1) / 2.0f) * kStepX * scale,
                                ((rows - 1) / 2.0f - row) * kStepY * scale};
      card.transform().SetLocalScale({scale, scale, 1});
    }
  }
}

}  // namespace

eng::GameObject* KVR_LevelSelection::ModeButton(int mode) const {
  // The card of a mode is the field the modes table names for it.
  const ModeInfo* m = FindMode(mode);
  if (!m || !*m->card) return nullptr;
  const eng::FieldInfo* field = eng::TypeOf<KVR_LevelSelection>().FindField(m->card);
  if (!field || !field->refAt) return nullptr;
  return dynamic_cast<eng::GameObject*>(field->refAt(eng::Instance(this), -1));
}

void KVR_LevelSelection::Start() {
  if (FillBar) {
    FillBar->type = eng::ImageType::Filled;  // the bar is cut by its fill amount
    FillBar->SetFillAmount(0);
  }
  eng::Time::SetTimeScale(1);
  eng::AudioListener::SetPause(false);
  Show(LoadingScreen.Get(), false);
  SetTitle(ModesTitle);
  RunStartUpStep();
  int most = 0;
  for (const ModeInfo& m : AllModes()) most = std::max(most, PlayableLevelsOf(m));
  GameManager::totalLevelsCount = most;
  ModeUnlockwdLevels();
  HideTrialOnceUsedOrOpen();
  AnalyticsManager::Event("levelselection_started", "levelselection_started", "started");
  KVR_AdsManager::ShowInterstitial(SequenceID, "Level Selection");
}

void KVR_LevelSelection::Unlock(const ModeInfo& mode) {
  if (eng::GameObject* b = ModeButton(mode.number)) {
    if (auto* button = b->GetComponent<eng::Button>()) button->interactable = true;
    if (b->transform().childCount() > 0) b->transform().GetChild(0)->gameObject().SetActive(false);
  }
  mode.SetUnlocked(CurrentRecord());
  KVR_SaveLoad::SaveProgress();
}

void KVR_LevelSelection::ModeUnlockwdLevels() {
  SaveData& s = CurrentRecord();
  // A mode opens once the last level of the mode before it is won, or for good by its flag.
  for (const ModeInfo& m : AllModes()) {
    if (!m.unlockFlag) continue;
    const ModeInfo* before = PreviousMode(m);
    if ((before && LastLevelWon(*before, s)) || m.Unlocked(s)) Unlock(m);
  }
}

void KVR_LevelSelection::ModeSelect(int modenbr) {
  const ModeInfo* mode = FindMode(modenbr);
  if (!mode) {
    // A button bound with a number the modes table lacks: a scene-file slip.
    eng::Debug::LogWarning("Level selection: there is no mode " + std::to_string(modenbr) + "; the choice stays");
    return;
  }
  CurrentRecord().ModesNum = modenbr;
  KVR_SaveLoad::SaveProgress();
  // The chosen mode's panel is shown before the lists are built, so its cards draw the
  // mode just chosen.
  const bool parking = mode->Parking();
  Show(ModesPanel.Get(), false);
  Show(ParkinglevelPanel.Get(), parking);
  Show(LevelsPanel.Get(), !parking);
  SetTitle(parking ? ParkingLevelsTitle : LevelsTitle, mode);
  CacheButtons();
  LevelsInit();
}

void KVR_LevelSelection::ShowModes() {
  Show(LevelsPanel.Get(), false);
  Show(ParkinglevelPanel.Get(), false);
  Show(ModesPanel.Get(), true);
  SetTitle(ModesTitle);
}

void KVR_LevelSelection::SetTitle(const std::string& text, const ModeInfo* mode) {
  if (!Title) return;
  std::string name = mode ? mode->name : "";
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  std::string out = text;
  if (size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, name);
  Title->text = out;
}

void KVR_LevelSelection::Back() {
  const bool levelsShown = (LevelsPanel && LevelsPanel->activeSelf()) || (ParkinglevelPanel && ParkinglevelPanel->activeSelf());
  if (levelsShown)
    ShowModes();
  else
    BackBtn();
}

void KVR_LevelSelection::CacheButtons() {
  // A second choice of a mode in one visit starts from empty lists and no listeners.
  for (auto& [button, id] : wired_)
    if (button) button->onClick.RemoveListener(id);
  wired_.clear();
  LevelButtons.clear();
  ParkingLevelButtons.clear();

  const ModeInfo* mode = CurrentMode();
  const bool parking = mode && mode->Parking();
  eng::GameObject* panel = parking ? ParkinglevelPanel.Get() : LevelsPanel.Get();
  auto& list = parking ? ParkingLevelButtons : LevelButtons;
  if (!panel) return;
  if (mode) FitLevelCards(*panel, PlayableLevelsOf(*mode));
  std::vector<std::pair<int, eng::Button*>> numbered;
  for (eng::Button* b : panel->GetComponentsInChildren<eng::Button>(true)) {
    // Level buttons are named with their level number; other buttons of the panel (its
    // way back to the modes) are not level buttons.
    auto n = LevelNumber(b->gameObject());
    if (!n) continue;
    numbered.emplace_back(*n, b);
  }
  std::stable_sort(numbered.begin(), numbered.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [n, b] : numbered) list.emplace_back(b);
  for (size_t i = 0; i < list.size(); ++i) {
    eng::Button* b = list[i].Get();
    int level = static_cast<int>(i) + 1;
    eng::Ref<KVR_LevelSelection> self(this);
    // The card's click sound is the screen's ButtonClick, not a second one on the press.
    if (ButtonClick) b->clickSound.clear();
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
  const ModeInfo* mode = CurrentMode();
  auto& list = mode && mode->Parking() ? ParkingLevelButtons : LevelButtons;
  for (size_t i = 0; i < list.size(); ++i) {
    eng::Button* b = list[i].Get();
    if (!b) continue;
    // A button past the mode's level list stays shut: there is no level to play.
    const int pos = static_cast<int>(i);
    const int levels = mode ? PlayableLevelsOf(*mode) : 0;
    const int counter = !Locked ? levels : levels > 0 ? mode->Counter(CurrentRecord()) : 0;
    b->interactable = pos < counter && pos < levels;
  }
}

int KVR_LevelSelection::PlayableLevelsOf(const ModeInfo& mode) const {
  const int levels = LevelCount(mode);
  return PlayableLevels > 0 ? std::min(levels, PlayableLevels) : levels;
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

std::shared_ptr<eng::AsyncOperation> KVR_LevelSelection::LoadAsync(Scenes scene) {
  auto op = ChangeSceneAsync(*this, scene);  // a missing scene logs its line
  if (!op) {
    Show(LoadingScreen.Get(), false);
    if (FillBar) FillBar->SetFillAmount(0);
  }
  return op;
}

eng::Coroutine KVR_LevelSelection::LevelStart() {
  if (LoadingSequence) {
    ShowInterstitialIfLoading();
    co_await eng::WaitForSeconds(2);
  }
  const ModeInfo* mode = CurrentMode();
  Scenes scene = !mode                    ? NextScene
                 : mode->vehicleSelection ? RoadVehicleScene
                 : mode->Parking()        ? ParkingScene
                                          : NextScene;
  async = LoadAsync(scene);
  co_return;  // the engine switches to the scene once the load is done
}

void KVR_LevelSelection::ParkingJamModeSelect(int modenbr) {
  CurrentRecord().ModesNum = modenbr;
  KVR_SaveLoad::SaveProgress();
  Show(LoadingScreen.Get());
  ShowInterstitialIfLoading();
  LoadAsync(PuzzleMode().scene);
}

void KVR_LevelSelection::TestParkingJamMode() {
  if (CurrentRecord().ParkingJamFirstTrial) return;
  Show(LoadingScreen.Get());
  ShowInterstitialIfLoading();
  LoadAsync(PuzzleMode().scene);
}

// Has to run before ModeUnlockCoins, which takes its price from _coin.
void KVR_LevelSelection::CoinGet(int coins) { _coin = coins; }

void KVR_LevelSelection::ModeUnlockCoins(int index) {
  // Index 0 is the first mode with a lock (mode 2), and so on.
  const ModeInfo* mode = FindMode(index + 2);
  if (index < 0 || !mode || !mode->unlockFlag) return;
  if (!CoinBalance::Spend(_coin)) return;
  Unlock(*mode);
}

void KVR_LevelSelection::BackBtn() {
  Show(LoadingScreen.Get());
  StartCoroutine(GoBack());
  AnalyticsManager::Event("levelselection_end", "levelselection_end", "end");
}

eng::Coroutine KVR_LevelSelection::GoBack() {
  async = LoadAsync(PreviousScene);
  co_return;  // the engine switches to the scene once the load is done
}

void KVR_LevelSelection::HideTrialOnceUsedOrOpen() {
  // The free trial is offered only while the parking jam is still closed and untried; the
  // unlock panel or the coin unlock can open it while the screen is up.
  const SaveData& s = CurrentRecord();
  if (s.ParkingJamFirstTrial || PuzzleMode().Unlocked(s)) Show(TryModeBtn.Get(), false);
}

void KVR_LevelSelection::Update() {
  if (CoinAmount) CoinAmount->text = std::to_string(CoinBalance::Coins());
  HideTrialOnceUsedOrOpen();
  if (eng::Application::isMobilePlatform() && eng::Input::GetKey("Escape")) {
    ChangeScene(*this, PreviousScene);
  }
  if (async && FillBar) {
    float p = std::clamp(async->progress(), 0.0f, 1.0f);
    FillBar->SetFillAmount(p >= 0.9f ? 1.0f : p);
  }
}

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
      .Method("ShowModes", &KVR_LevelSelection::ShowModes)
      .Method("Back", &KVR_LevelSelection::Back);
}

}  // namespace game
