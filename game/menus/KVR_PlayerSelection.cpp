/*
 * Keeps a list of vehicles and an index into it, and redraws the labels, bars and buttons from
 * those two. Awake fills the list from the catalogue, which must happen before Start reconciles
 * the lock flags with the player record, clamps the index and draws. Previous, Next and a purchase
 * then change the index or a flag and call UpdateUI. PlayLevels passes the chosen name to
 * GameManager and starts the scene load, whose progress Update copies to the bar. Lock flags exist
 * both in Players and in the current record, and LocalSavePlayersData copies the first over the
 * second.
 */
#include "game/menus/KVR_PlayerSelection.h"

#include "engine/core/Reflection.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "game/core/CoinBalance.h"
#include "game/core/CurrentRecord.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/core/SceneChange.h"
#include "game/core/StartUp.h"
#include "game/core/VehicleCatalogue.h"
#include "game/services/KVR_AdsManager.h"

namespace game {

namespace {


void Show(eng::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
// Overload for component references: it switches the whole game object that owns the component,
// and an unset reference is skipped.
template <typename T>
void Show(const eng::Ref<T>& c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

void Fill(const eng::Ref<eng::Image>& bar, float amount) {
  if (!bar) return;
  bar->type = eng::ImageType::Filled;  // an attribute bar is cut by its fill amount
  bar->SetFillAmount(amount);
}

}  // namespace

// A list set in the scene wins over the catalogue. When loading fails, Players stays empty, so the
// methods that index it test for that first.
void KVR_PlayerSelection::Awake() {
  if (!Players.empty() || Catalogue.empty()) return;
  std::vector<VehicleEntry> catalogue;
  std::string error;
  if (!VehicleCatalogue::Load(Catalogue, catalogue, error)) {
    eng::Debug::LogError("Vehicle selection: " + error);
    return;
  }
  eng::Transform* parent = Stage ? &Stage->transform() : &transform();
  for (const VehicleEntry& v : catalogue) {
    PlayerAttributes p;
    p.Name = v.Name;
    p.Info = v.Info;
    p.Speed = v.Speed;
    p.Handling = v.Handling;
    p.Acceleration = v.Acceleration;
    p.Locked = v.Locked;
    p.cashPrice = v.cashPrice;
    p.LevelRequired = v.LevelRequired;
    std::string err;
    // A vehicle whose model is unnamed or fails to load is still added, just without a
    // PlayerObject, so its name, price and lock still work and later code must test the pointer.
    if (eng::GameObject* tmpl = v.Model.empty() ? nullptr : eng::SceneLoader::LoadPrefab(v.Model, &err)) {
      eng::GameObject* model = eng::GameObject::Instantiate(tmpl, parent);
      model->SetName(v.Name);
      // Models start hidden; UpdateUI later activates the one at the current index.
      model->SetActive(false);
      p.PlayerObject = model;
    } else if (!v.Model.empty()) {
      eng::Debug::LogError("Vehicle selection: the model of '" + v.Name + "': " + err);
    }
    Players.push_back(std::move(p));
  }
}

void KVR_PlayerSelection::OnEnable() { KVR_AdsManager::HideBanner(); }

void KVR_PlayerSelection::Start() {
  if (Fader) StartCoroutine(FadeOut(1));
  eng::Time::SetTimeScale(1);
  eng::AudioListener::SetPause(false);
  if (Selection_UI.FillBar) Selection_UI.FillBar->SetValue(0);
  Show(Selection_UI.LoadingScreen.Get(), false);
  RunStartUpStep();
  // This is a reference into the record, and LocalSavePlayersData replaces that same list, so the
  // lock flags have to be copied out of it before the save below.
  auto& saved = CurrentRecord().players;
  if (saved.empty()) {
    LocalSavePlayersData();
  } else if (saved.size() >= Players.size()) {
    LocalLoadSavedPlayersData();
  } else {
    // Vehicles were added since the list was written: keep every recorded lock state by
    // name, give the new vehicles the scene's flags, and write the longer list.
    for (PlayerAttributes& p : Players) {
      auto it = std::find_if(saved.begin(), saved.end(), [&](const PlayerSaveableAttributes& s) { return s.Name == p.Name; });
      if (it != saved.end()) p.Locked = it->Locked;
    }
    LocalSavePlayersData();
  }
  // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs low <=
  // high. With 5 vehicles an index of 9 becomes 4.
  current = std::clamp(current, 0, std::max(0, static_cast<int>(Players.size()) - 1));
  UpdateUI();
}

// Rebuilds the record's list in Players order and then saves, so any flag must be changed before
// this call to be included.
void KVR_PlayerSelection::LocalSavePlayersData() {
  std::vector<PlayerSaveableAttributes> list;
  for (const PlayerAttributes& p : Players) list.push_back({p.Name, p.Locked});
  CurrentRecord().players = std::move(list);
  KVR_SaveLoad::SaveProgress();
}

// Matches by position, not by name, so it relies on the record having the order of Players, which
// is how LocalSavePlayersData writes it.
void KVR_PlayerSelection::LocalLoadSavedPlayersData() {
  const auto& saved = CurrentRecord().players;
  for (size_t i = 0; i < Players.size() && i < saved.size(); ++i) Players[i].Locked = saved[i].Locked;
}

// Redraws everything for the current vehicle and also settles the lock of a progress vehicle, so
// call it after any change to the index, the coins or a lock. With an empty list only the coin
// text is refreshed.
void KVR_PlayerSelection::UpdateUI() {
  const Selection_Elements& ui = Selection_UI;
  SetText(ui.availableCashText, std::to_string(CurrentRecord().Coins));
  if (Players.empty()) return;
  eng::Vec3 drop = vehicleDropPosition ? vehicleDropPosition->transform().position() : transform().position();
  for (size_t i = 0; i < Players.size(); ++i) {
    if (eng::GameObject* o = Players[i].PlayerObject.Get()) {
      o->transform().SetPosition(drop);
      o->SetActive(static_cast<int>(i) == current);
    }
  }
  PlayerAttributes& p = Players[current];
  SetText(ui.nameText, p.Name);
  // Each attribute is divided by its own full-bar value: Speed 180 fills 0.5, Handling 80 fills
  // 0.8 and Acceleration 75 fills 0.5.
  Fill(ui.Speed_Bar, static_cast<float>(p.Speed) / 360.0f);
  Fill(ui.Handling_Bar, static_cast<float>(p.Handling) / 100.0f);
  Fill(ui.Acceleration_Bar, static_cast<float>(p.Acceleration) / 150.0f);
  // Cleared first so that only the locked progress case below leaves text here; the info panel is
  // shown or hidden by whether this text is empty.
  SetText(ui.InfoText, "");
  // A LevelRequired of 0 or less marks a vehicle sold for coins, whose stored flag decides between
  // the play and buy buttons.
  if (p.LevelRequired <= 0) {
    Show(ui.PlayLevelsBtn, !p.Locked);
    Show(ui.lockedIndicator, p.Locked);
    Show(ui.buyBtn, p.Locked);
    if (p.Locked && ui.buyBtn)
      if (auto* price = ui.buyBtn->GetComponentInChildren<eng::Text>(true)) price->text = std::to_string(p.cashPrice);
  } else {
    Show(ui.buyBtn, false);
    // For a progress vehicle the flag is derived anew from VehicleLevel, overriding the loaded
    // one: with LevelRequired 5, level 4 locks it and level 5 opens it.
    if (CurrentRecord().VehicleLevel < p.LevelRequired) {
      p.Locked = true;
      SetText(ui.InfoText, p.Info);
      Show(ui.lockedIndicator, true);
      Show(ui.PlayLevelsBtn, false);
    } else {
      p.Locked = false;
      Show(ui.lockedIndicator, false);
      Show(ui.PlayLevelsBtn, true);
    }
  }
  Show(InfoPanel.Get(), ui.InfoText && !ui.InfoText->text.empty());
  int last = static_cast<int>(Players.size()) - 1;
  // With three vehicles, index 0 offers only next, index 1 both buttons and index 2 only previous.
  Show(ui.PrevBtn.Get(), current != 0);
  Show(ui.NextBtn.Get(), current == 0 || current != last);
}

void KVR_PlayerSelection::Previous() {
  if (current <= 0) return;
  --current;
  UpdateUI();
}

void KVR_PlayerSelection::Next() {
  // Comparing current + 1 also covers the empty list, where 1 >= 0 returns at once.
  if (current + 1 >= static_cast<int>(Players.size())) return;
  ++current;
  UpdateUI();
}

void KVR_PlayerSelection::BuyCurrentPlayerWithCashPrice(eng::GameObject* notEnoughCoinsPanel) {
  if (Players.empty()) return;
  PlayerAttributes& p = Players[current];
  // The payment comes before the unlock: if it is refused, the flag and the record stay as they
  // were and only the given panel appears.
  if (!CoinBalance::Spend(p.cashPrice)) {
    Show(notEnoughCoinsPanel, true);
    return;
  }
  eng::Debug::Log("Current player index: " + std::to_string(current));
  p.Locked = false;
  LocalSavePlayersData();
  UpdateUI();
}

void KVR_PlayerSelection::PlayLevels() {
  // The vehicle is handed on by name, not by index, and before the load begins.
  if (!Players.empty()) GameManager::Instance().SelectedVehicle = Players[current].Name;
  StartCoroutine(LoadScene(NextScene));
}

// Shows the loading screen at once, then waits 3 seconds after requesting an interstitial if
// LoadingSequence is set, and only then starts the load.
eng::Coroutine KVR_PlayerSelection::LoadScene(Scenes scene) {
  Show(Selection_UI.LoadingScreen.Get(), true);
  if (LoadingSequence) {
    KVR_AdsManager::ShowInterstitial(LoadingSequenceID, "Loading Screen");
    co_await eng::WaitForSeconds(3);
  }
  // Kept in the member so Update can read its progress. A null result hides the loading screen
  // again, leaving the selection usable.
  async = ChangeSceneAsync(*this, scene);  // a missing scene logs its line
  // The engine switches to the scene once the load is done.
  if (!async) Show(Selection_UI.LoadingScreen.Get(), false);
}

void KVR_PlayerSelection::BackBtn() { ChangeScene(*this, PreviousScene); }

void KVR_PlayerSelection::Update() {
  if (eng::Application::isMobilePlatform() && eng::Input::GetKey("Escape")) BackBtn();
  if (async && Selection_UI.FillBar) {
    float p = async->progress();
    // Progress from 0.9 upward is drawn as a full bar: 0.45 shows 0.45, while 0.9 shows 1.
    Selection_UI.FillBar->SetValue(p >= 0.9f ? 1.0f : p);
  }
  if (!Players.empty() && TurnSpeed != 0)
    if (eng::GameObject* o = Players[current].PlayerObject.Get())
      o->transform().Rotate(eng::Vec3{0, TurnSpeed * eng::Time::deltaTime(), 0});
}

// Lowers the alpha linearly: from alpha 1 over 1 second, 0.25 s in gives 0.75. The caller must
// make sure Fader is set, because it is used here before any test.
eng::Coroutine KVR_PlayerSelection::FadeOut(float seconds) {
  eng::Ref<eng::Image> fader = Fader;
  fader->gameObject().SetActive(true);
  eng::Color c = fader->color;
  float t = 0;
  // The reference is tested again after every wait, since the image may be gone by the next frame.
  while (t < seconds && fader) {
    fader->color = eng::Color{c.r, c.g, c.b, c.a * (1 - t / seconds)};
    co_await eng::NextFrame{};
    t += eng::Time::deltaTime();
  }
  if (fader) {
    // The original colour is put back before hiding, so the image keeps its full alpha for a later
    // fade.
    fader->color = c;
    fader->gameObject().SetActive(false);
  }
}

void PlayerAttributes::Reflect(eng::TypeBuilder<PlayerAttributes>& t) {
  t.Field("Name", &PlayerAttributes::Name)
      .Field("Info", &PlayerAttributes::Info)
      .Field("PlayerObject", &PlayerAttributes::PlayerObject)
      .Field("Speed", &PlayerAttributes::Speed)
      .Field("Handling", &PlayerAttributes::Handling)
      .Field("Acceleration", &PlayerAttributes::Acceleration)
      .Field("Locked", &PlayerAttributes::Locked)
      .Field("cashPrice", &PlayerAttributes::cashPrice)
      .Field("LevelRequired", &PlayerAttributes::LevelRequired);
}

void Selection_Elements::Reflect(eng::TypeBuilder<Selection_Elements>& t) {
  t.Field("LoadingScreen", &Selection_Elements::LoadingScreen)
      .Field("FillBar", &Selection_Elements::FillBar)
      .Field("lockedIndicator", &Selection_Elements::lockedIndicator)
      .Field("availableCashText", &Selection_Elements::availableCashText)
      .Field("nameText", &Selection_Elements::nameText)
      .Field("Speed_Bar", &Selection_Elements::Speed_Bar)
      .Field("Handling_Bar", &Selection_Elements::Handling_Bar)
      .Field("Acceleration_Bar", &Selection_Elements::Acceleration_Bar)
      .Field("InfoText", &Selection_Elements::InfoText)
      .Field("PlayLevelsBtn", &Selection_Elements::PlayLevelsBtn)
      .Field("NextBtn", &Selection_Elements::NextBtn)
      .Field("PrevBtn", &Selection_Elements::PrevBtn)
      .Field("buyBtn", &Selection_Elements::buyBtn);
}

// Registers the fields and the button handlers under string names, which do not follow a renamed
// member by themselves. The running load in async is left out.
void KVR_PlayerSelection::Reflect(eng::TypeBuilder<KVR_PlayerSelection>& t) {
  t.Field("PreviousScene", &KVR_PlayerSelection::PreviousScene)
      .Field("NextScene", &KVR_PlayerSelection::NextScene)
      .Field("Selection_UI", &KVR_PlayerSelection::Selection_UI)
      .Field("Players", &KVR_PlayerSelection::Players)
      .Field("Catalogue", &KVR_PlayerSelection::Catalogue)
      .Field("InfoPanel", &KVR_PlayerSelection::InfoPanel)
      .Field("Stage", &KVR_PlayerSelection::Stage)
      .Field("vehicleDropPosition", &KVR_PlayerSelection::vehicleDropPosition)
      .Field("TurnSpeed", &KVR_PlayerSelection::TurnSpeed)
      .Field("Fader", &KVR_PlayerSelection::Fader)
      .Field("LoadingSequence", &KVR_PlayerSelection::LoadingSequence)
      .Field("LoadingSequenceID", &KVR_PlayerSelection::LoadingSequenceID)
      .Field("current", &KVR_PlayerSelection::current)
      .Method("Previous", &KVR_PlayerSelection::Previous)
      .Method("Next", &KVR_PlayerSelection::Next)
      .Method("PlayLevels", &KVR_PlayerSelection::PlayLevels)
      .Method("BuyCurrentPlayerWithCashPrice", &KVR_PlayerSelection::BuyCurrentPlayerWithCashPrice)
      .Method("BackBtn", &KVR_PlayerSelection::BackBtn);
}

}  // namespace game
