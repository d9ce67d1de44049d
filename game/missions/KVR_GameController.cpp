/*
 * Runs one driving level from scene start to result panel. Start resets the shared GameManager
 * state and calls Init, which finds the level entry for the current mode, switches its content on
 * and arms the fuel gauge and the clock. Update then moves the gauge every frame and GameTimer
 * counts the seconds; both report a loss through GameManager::GameLoose. Task and loss reports
 * arrive at OnLevelCheck, which either moves on to the next finish point or closes the level once
 * and starts the OnLevelStatus coroutine. That coroutine saves progress, scores a win, shows the
 * panel and asks for the interstitial, in an order the later steps rely on.
 */
#include "game/missions/KVR_GameController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRange.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/Environment.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CappedAdd.h"
#include "game/core/CoinBalance.h"
#include "game/core/CurrentRecord.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/LevelBests.h"
#include "game/core/Modes.h"
#include "game/core/SaveData.h"
#include "game/core/SceneChange.h"
#include "game/core/StartUp.h"
#include "game/missions/FinishReport.h"
#include "game/missions/LossReason.h"
#include "game/missions/MissionSound.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/KVR_AdsManager.h"

namespace game {

using eng::GameObject;
using missions::Show;

namespace {

/// The gauge is the fuel bar's parent object.
GameObject* GaugeOf(eng::Image* bar) {
  // A bar without a parent stands for the gauge itself. Without a bar the result is null, which
  // callers pass straight on to Show.
  if (!bar) return nullptr;
  eng::Transform* parent = bar->transform().parent();
  return parent ? &parent->gameObject() : &bar->gameObject();
}

// Pads to at least two digits and cuts nothing off: 5 gives "05", 61 gives "61".
std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

// The two registrations are independent: the first controller to find `instance` empty takes it,
// while only an object tagged GameController hands its operations_ to GameManager.
void KVR_GameController::Awake() {
  if (!instance) instance = this;
  if (CompareTag("GameController")) GameManager::Instance().SetMissionController(this, &operations_);
  // The gauge moves by a fixed step per frame, so the frame rate sets the fuel consumption: at 60
  // frames a second 0.0001 a frame is 0.006 a second, and a full tank lasts about 167 s.
  eng::Application::SetTargetFrameRate(60);
  if (environments) environments->SetActive(true);
  // Gauge and fuel cans start hidden; Init shows them again only for a level that uses fuel.
  Show(GaugeOf(Game_Elements.Petrolbar.Get()), false);
  Show(Petrols.Get(), false);
}

// Only the holder clears the reference, so destroying a second controller leaves the first one
// registered.
void KVR_GameController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void KVR_GameController::Start() {
  GameManager& gm = GameManager::Instance();
  // A "Loose" left over from an earlier attempt would make the first OnLevelCheck end the new
  // level as lost and would keep GameTimer from counting.
  gm.GameStatus.clear();
  // A refill belongs to the level it was started in.
  gm.PetrolFilling = false;
  // Both settings are global and PauseGame changes both, so a level entered from a paused one must
  // not depend on their last values. At scale 0 Update would never touch the gauge.
  eng::Time::SetTimeScale(1);
  eng::AudioListener::SetPause(false);
  Init();
  StartMusic();
  KVR_AdsManager::ShowBanner(static_cast<AdPlacement>(0), "Gameplay");
  // Two hits are forgiven: Hurdles takes Chance from 2 to 1 to 0, and the third counted hit loses
  // the level. The starting value is kept so that ScoreFinish can work out the hits from what is
  // left.
  gm.Chance = 2;
  chancesAtStart_ = gm.Chance;
  startTime_ = eng::Time::timeAsDouble();
  AnalyticsManager::Event(AnalyticsEvents::MissionStarted(ModeAnalyticsPrefix(CurrentRecord().ModesNum), gm.CurrentLevel));
}

// Returns a pointer to the member list itself, not a copy, so Init can replace an entry's
// LevelObject and later calls see the change. Null means the mode is unknown or its list name is
// not among the five here.
std::vector<Level_Data>* KVR_GameController::LevelsOfMode(int mode) {
  // The modes table names the list of each driving mode.
  static constexpr std::pair<const char*, std::vector<Level_Data> KVR_GameController::*> kLists[] = {
      {"Vehicles_Levels", &KVR_GameController::Vehicles_Levels}, {"Animal_Levels", &KVR_GameController::Animal_Levels},
      {"Plane_Levels", &KVR_GameController::Plane_Levels},       {"Parking_Levels", &KVR_GameController::Parking_Levels},
      {"Formula_Levels", &KVR_GameController::Formula_Levels}};
  const ModeInfo* m = FindMode(mode);
  if (!m) return nullptr;
  // The string_view makes this a comparison of text; comparing plain character pointers would
  // compare addresses.
  for (const auto& [name, list] : kLists)
    if (std::string_view(name) == m->levelList) return &(this->*list);
  return nullptr;
}

// PlayableLevels wins over the list's length, even where it is the larger of the two. A mode
// without a list gives 0.
int KVR_GameController::LastLevel() {
  if (PlayableLevels > 0) return PlayableLevels;
  std::vector<Level_Data>* list = LevelsOfMode(CurrentRecord().ModesNum);
  return list ? static_cast<int>(list->size()) : 0;
}

// Level numbers start at 1 and list positions at 0: level 3 is entry 2, and in a list of five both
// 0 and 6 give null. The pointer leads into the vector, so it must not be kept across a change of
// the list's size.
Level_Data* KVR_GameController::CurrentLevelData() {
  std::vector<Level_Data>* list = LevelsOfMode(CurrentRecord().ModesNum);
  if (!list || currentLevel < 1 || currentLevel > static_cast<int>(list->size())) return nullptr;
  return &(*list)[currentLevel - 1];
}

// With no usable level entry this logs an error and goes on, leaving the tasks, the gauge and the
// level time as they were. The later methods therefore check CurrentLevelData for null themselves.
void KVR_GameController::Init() {
  RunStartUpStep();
  GameManager& gm = GameManager::Instance();

  AudioSource_Parent = GameObject::Find("SFXController");
  FX_AudioSource = missions::MakeFxAudioSource();
  if (!AudioSource_Parent)
    eng::Debug::LogWarning("KVR_GameController: the scene has no object named \"SFXController\"; level sounds are off");

  // This copy stays at the level being played, even after NextLevel has raised gm.CurrentLevel for
  // the next scene.
  currentLevel = gm.CurrentLevel;
  eng::Time::SetTimeScale(1);
  Show(Game_Elements.LevelComplete.Get(), false);
  Show(Game_Elements.FinalComplete.Get(), false);
  Show(Game_Elements.LevelFailed.Get(), false);
  Show(Game_Elements.LoadingScreen.Get(), false);
  Show(Game_Elements.PauseMenu.Get(), false);

  const int mode = CurrentRecord().ModesNum;
  std::vector<Level_Data>* list = LevelsOfMode(mode);
  Level_Data* level = CurrentLevelData();
  if (!list) {
    eng::Debug::LogError("KVR_GameController: mode " + std::to_string(mode) +
                         " is not a driving mode; no level is switched on");
  } else if (!level) {
    eng::Debug::LogError("KVR_GameController: mode " + std::to_string(mode) + " has " +
                         std::to_string(list->size()) + " levels in this scene; level " +
                         std::to_string(currentLevel) + " does not exist");
  } else {
    const ModeInfo* played = FindMode(mode);
    if (played) eng::Environment::Choose(played->name);  // the scene's look for the mode
    // Parking modes never use fuel, whatever the level entry says.
    const bool fuel = played && !played->Parking() && level->isPetrol;
    // The tank is filled before the content wakes, so the level's own objects may still
    // change the gauge when they are switched on.
    if (eng::Image* bar = Game_Elements.Petrolbar.Get(); fuel && bar) bar->SetFillAmount(level->startFuel);
    if (GameObject* content = level->LevelObject.Get(); content && content->scene() == &eng::Engine::Instance().templates()) {
      // A level listed by its prefab is placed under the scene's "Levels" only when played.
      GameObject* levels = GameObject::Find("Levels");
      // Without a "Levels" object the copy is placed with no parent.
      GameObject* placed = GameObject::Instantiate(content, levels ? &levels->transform() : nullptr);
      if (placed) placed->SetName(content->name());
      // The entry now names the placed copy instead of the template, so code that reads
      // LevelObject later reaches the object in play.
      level->LevelObject = placed;
    } else if (content) {
      content->SetActive(true);
    }
    if (fuel) {
      isPetrolEnabled = true;
      Show(GaugeOf(Game_Elements.Petrolbar.Get()));
      Show(Petrols.Get());
    }
    // Objectives counts the tasks still open and must be set before ShowCurrentTask, which derives
    // the task to show from it.
    gm.Objectives = level->TaskCount();
    ShowCurrentTask();
    if (level->isTimeBased) {
      // Each part is limited to 0..60 on its own: 1 min 30 s gives 90, a negative part counts as
      // 0, and the longest level is 3660 s.
      LevelTime = static_cast<float>(std::clamp(level->Minutes, 0, 60) * 60 + std::clamp(level->Seconds, 0, 60));
      isTimerEnabled = true;
    }
  }
  Show(Game_Elements.Timer.Get(), isTimerEnabled);
  // The clock shows the whole time from the start and loses its first second one second in,
  // so a level of 1:30 runs out 90 s after it starts.
  if (isTimerEnabled) {
    ShowTime();
    // The name must match the one OnLevelStatus passes to CancelInvoke, or the clock would run on
    // after the level has ended.
    InvokeRepeating("GameTimer", 1, 1);
  }
}

// The number of finished tasks is also the index of the next one: with three tasks and Objectives
// at 2, one is done, so finish point 1 is shown and points 0 and 2 are hidden.
void KVR_GameController::ShowCurrentTask() {
  Level_Data* level = CurrentLevelData();
  if (!level) return;
  const int done = level->TaskCount() - GameManager::Instance().Objectives;
  for (int i = 0; i < static_cast<int>(level->Objectives.size()); ++i)
    Show(level->Objectives[i].FinishPoint.Get(), i == done);
}

// A negative endTime_ means the level is still running. The subtraction is done in double and only
// the result is narrowed, so a long session does not cost precision.
float KVR_GameController::LevelSeconds() const {
  const double end = endTime_ >= 0 ? endTime_ : eng::Time::timeAsDouble();
  return static_cast<float>(std::max(0.0, end - startTime_));
}

// Only raises the flag; Update does the filling. Without a bar Update would never finish the
// refill and the flag would stay set, hence the check.
void KVR_GameController::StartRefill() {
  if (levelOver_ || !Game_Elements.Petrolbar) return;
  GameManager::Instance().PetrolFilling = true;
}

// The reason serves as an index: with three entries reason 2 takes the third, while 7 falls back
// to entry 0. The empty check comes first because that fallback needs at least one entry.
const GameOver* KVR_GameController::LossState() const {
  if (!ReasonBased || States.empty()) return nullptr;
  const int i = lossReason_ >= 0 && lossReason_ < static_cast<int>(States.size()) ? lossReason_ : 0;
  return &States[i];
}

void KVR_GameController::ShowLossReason() {
  // The failed panel names the cause: the entry of States at the loss's reason (the first
  // entry for a reason the list does not have), its text and its icon.
  const GameOver* state = LossState();
  Show(Game_Elements.ReasonObject.Get(), state != nullptr);
  if (!state) return;
  if (eng::Text* text = Game_Elements.GameOverText.Get()) text->text = state->Reason;
  if (eng::Image* logo = Game_Elements.GameOverLogo.Get()) {
    logo->sprite = state->Icon;
    // An entry without an icon hides the logo, so no earlier picture stays beside the new text.
    Show(&logo->gameObject(), !state->Icon.empty());
  }
}

// The window runs from the last counted hit, since a rejected one returns before the time is
// stored. With a grace of 1 s, hits at 10.0, 10.6 and 11.1 count as yes, no, yes. The start value
// of lastHurdleHit_ lies so far back that the first hit counts.
bool KVR_GameController::CountHurdleHit(float graceSeconds) {
  const float now = eng::Time::time();
  if (now - lastHurdleHit_ < graceSeconds) return false;
  lastHurdleHit_ = now;
  return true;
}

void KVR_GameController::Update() {
  GameManager& gm = GameManager::Instance();
  // Stands above the pause check so that the coin text stays current while the game is paused.
  if (eng::Text* coins = CoinAmount.Get()) coins->text = std::to_string(CoinBalance::Coins());
  // Paused (time scale 0): the gauge neither drains nor fills.
  if (eng::Time::timeScale() <= 0) return;
  eng::Image* bar = Game_Elements.Petrolbar.Get();
  // OnLevelStatus clears isPetrolEnabled, which ends both the drain and the report of an empty
  // tank.
  if (isPetrolEnabled && bar) {
    bar->SetFillAmount(bar->fillAmount() - 0.0001f);
    if (bar->fillAmount() <= 0) gm.GameLoose(static_cast<int>(LossReason::FuelEmpty));
  }
  // In the frame a refill begins the drain above has already run; clearing the flag here holds it
  // back from the next frame until the gauge is full.
  if (gm.PetrolFilling && bar) {
    isPetrolEnabled = false;
    // A step that ends within half a step of full fills the gauge: from empty, 100 frames.
    const float filled = bar->fillAmount() + 0.01f;
    // Repeated float sums of 0.01 can land just short of 1, which would cost an extra frame;
    // 0.9999, for instance, becomes exactly 1 here.
    bar->SetFillAmount(filled > 0.995f ? 1.0f : filled);
    if (bar->fillAmount() >= 1) {
      gm.PetrolFilling = false;
      // Once the level is over the gauge stays as it is.
      isPetrolEnabled = !levelOver_;
    }
  }
}

// One tick of the clock. The count stands still while TimerPaused is set, after a loss and once no
// task is open. From 16 a tick gives 15 and switches the count-down on; from 1 it gives 0,
// switches it off and reports the loss.
void KVR_GameController::GameTimer() {
  if (TimerPaused) return;
  GameManager& gm = GameManager::Instance();
  const bool lost = gm.GameStatus == "Loose";
  // Counting from 0 down to -1 is allowed on purpose of the test below: the time-up branch is met
  // on a single tick, because the next one finds the level lost or the time already below 0.
  if (LevelTime >= 0 && !lost && gm.Objectives > 0) LevelTime -= 1;
  ShowTime();
  if (LevelTime > 0 && LevelTime <= 15) {
    Show(SFX_Elements.CountDown.Get(), gm.Objectives > 0);
  } else if (LevelTime == 0 && !lost && gm.Objectives > 0) {
    Show(SFX_Elements.CountDown.Get(), false);
    eng::Debug::Log("Level lost: time ran out");
    gm.GameLoose(static_cast<int>(LossReason::TimeUp));
  }
}

// A time of 90 reads "01:30", and a negative one is shown as "00:00". The text turns red for the
// last 15 seconds; nothing here sets the colour back.
void KVR_GameController::ShowTime() {
  eng::Text* t = Game_Elements.Timer_txt.Get();
  if (!t) return;
  const int whole = std::max(0, static_cast<int>(LevelTime));
  t->text = TwoDigits(whole / 60) + ":" + TwoDigits(whole % 60);
  if (LevelTime > 0 && LevelTime <= 15) t->color = eng::Color{1, 0, 0, 1};
}

// Takes reports of progress, win and loss alike. GameManager's status and open tasks decide which
// it is; `reasonIndex` matters only for a loss.
void KVR_GameController::OnLevelCheck(int reasonIndex) {
  GameManager& gm = GameManager::Instance();
  ObjectivesLeft = gm.Objectives;
  const bool lost = gm.GameStatus == "Loose";
  if (gm.Objectives > 0 && !lost) {
    if (!levelOver_) ShowCurrentTask();
    return;
  }
  // One end per level: a second report (a loss after a win, a second finish) starts no
  // second result panel or interstitial.
  if (levelOver_) return;
  // Set before the coroutine starts, so a report made while it runs is already turned away.
  levelOver_ = true;
  if (lost) lossReason_ = reasonIndex;
  // Freezes LevelSeconds at the moment of the finish; otherwise the GameWinDelay before
  // ScoreFinish would be added to the player's time.
  endTime_ = eng::Time::timeAsDouble();
  StartCoroutine(OnLevelStatus());
}

void KVR_GameController::StartMusic() {
  // Each mode has its own loop; a scene started without a mode keeps the loop it names.
  const ModeInfo* mode = CurrentMode();
  for (auto& loop : SFX_Elements.BGMusicLoops) {
    eng::GameObject* object = loop.Get();
    auto* source = object ? object->GetComponent<eng::AudioSource>() : nullptr;
    // Loops that are switched off in the scene stay silent, so the scene decides which of them
    // plays.
    if (!source || !source->isActiveAndEnabled()) continue;
    // A mode whose music name is empty keeps the scene's own clip.
    if (mode && *mode->music) source->clip = eng::AudioClipRef(mode->music);
    source->loop = true;
    source->Play();
  }
}

// Hides the loop objects instead of stopping their sources. StartMusic skips inactive objects, so
// calling it again would not bring them back by itself.
void KVR_GameController::StopMusic() {
  for (auto& loop : SFX_Elements.BGMusicLoops) Show(loop.Get(), false);
}

// Closes the level in a fixed order: clock and fuel drain are stopped first, so that neither can
// report a loss during the waits that follow, then comes the win or loss branch, and last the
// interstitial.
eng::Coroutine KVR_GameController::OnLevelStatus() {
  GameManager& gm = GameManager::Instance();
  CancelInvoke("GameTimer");
  gm.PauseTimer();
  Show(SFX_Elements.CountDown.Get(), false);
  isPetrolEnabled = false;

  const int mode = CurrentRecord().ModesNum;
  if (gm.GameStatus == "Loose") {
    StopMusic();
    missions::PlayOnce(FX_AudioSource.Get(), SFX_Elements.LevelFailedSFX, 0.7f);
    co_await eng::WaitForSeconds(GameLooseDelay);
    ShowLossReason();
    Show(Game_Elements.LevelFailed.Get());
    AnalyticsManager::Event(AnalyticsEvents::MissionFail(ModeAnalyticsPrefix(mode), gm.CurrentLevel));
  } else {
    // Progress is saved before the delay, so a player who leaves during it keeps the unlocked
    // level.
    UpdateLevel();
    co_await eng::WaitForSeconds(GameWinDelay);
    StopMusic();
    missions::PlayOnce(FX_AudioSource.Get(), SFX_Elements.LevelCompleteSFX, 0.7f);
    fx::PlayBurst(fx::Burst::Confetti, fx::InFrontOfCamera(7, 2.5f, transform().position()));
    if (currentLevel == LastLevel()) {
      ScoreFinish(Game_Elements.FinalComplete.Get());
      Show(Game_Elements.FinalComplete.Get());
      // The last level sends MissionCompleted, the others MissionComplete: two separate events.
      AnalyticsManager::Event(AnalyticsEvents::MissionCompleted(ModeAnalyticsPrefix(mode), gm.CurrentLevel));
    } else {
      ScoreFinish(Game_Elements.LevelComplete.Get());
      Show(Game_Elements.LevelComplete.Get());
      AnalyticsManager::Event(AnalyticsEvents::MissionComplete(ModeAnalyticsPrefix(mode), gm.CurrentLevel));
    }
  }
  // Real time from here on, so a time scale of 0 cannot hold up the advert.
  co_await eng::WaitForSecondsRealtime(2);
  // The result panel's buttons first: once they can be pressed (a reward panel shows them
  // when its count is done) the player has a few seconds to use them before any advert.
  const float asked = eng::Time::realtimeSinceStartup();
  // Gives up after 10 s, so a panel that never shows its buttons cannot block the routine. With
  // the default resultAdvertDelay of 3 the advert is asked for at most about 15 s after the panel
  // appears.
  co_await eng::WaitUntil([this, asked] {
    return ResultButtonsUsable() || eng::Time::realtimeSinceStartup() - asked > 10;
  });
  co_await eng::WaitForSecondsRealtime(resultAdvertDelay);
  KVR_AdsManager::ShowInterstitial(SequenceID, "Game Play - Level : " + std::to_string(currentLevel));
}

// The first result panel found active decides. A panel without a "Card/Buttons" child counts as
// usable, since there is nothing to wait for.
bool KVR_GameController::ResultButtonsUsable() const {
  for (const eng::Ref<GameObject>* panel : {&Game_Elements.LevelComplete, &Game_Elements.FinalComplete, &Game_Elements.LevelFailed}) {
    GameObject* p = panel->Get();
    if (!p || !p->activeInHierarchy()) continue;
    eng::Transform* buttons = p->transform().Find("Card/Buttons");
    return !buttons || buttons->gameObject().activeInHierarchy();
  }
  return true;  // no panel shown: nothing to wait for
}

// Called only for a win, before the panel is shown, so that the figures are ready when the panel
// asks for its reward.
void KVR_GameController::ScoreFinish(GameObject* panel) {
  Level_Data* level = CurrentLevelData();
  if (!level) return;
  const float seconds = LevelSeconds();
  // With 2 chances at the start and none left this gives 2 hits. The lower limit covers a Chance
  // that was raised above its start value.
  const int hits = std::max(0, chancesAtStart_ - GameManager::Instance().Chance);
  finishStars_ = level->StarsFor(seconds, hits);
  const int mode = CurrentRecord().ModesNum;
  // Read before Record stores this run, or the new time could be compared with itself. A best time
  // of 0 or less means none yet; against 42 s a run of 40 s is a new best, an equal one is not.
  const LevelBest before = LevelBests::Get(mode, currentLevel);
  const LevelBest kept = LevelBests::Record(mode, currentLevel, finishStars_, seconds);
  const bool newBest = before.bestTime <= 0 || seconds < before.bestTime;
  finishSeconds_ = seconds;
  finishHits_ = hits;
  scored_ = true;
  if (!panel) return;
  // The panel is still hidden at this point, so the search has to include inactive objects.
  if (auto* report = panel->GetComponentInChildren<FinishReport>(true)) report->Show(finishStars_, seconds, kept.bestTime, newBest);
}

// Before a win is scored, the panel's own amount goes back unchanged. Afterwards the stored time
// and hits are used, so asking again does not measure the level anew.
int KVR_GameController::RewardForPanel(int panelReward) {
  // The result panel's coin counter asks when it is shown, after the win was scored.
  const Level_Data* level = scored_ ? CurrentLevelData() : nullptr;
  if (!level) return panelReward;
  finishReward_ = level->RewardFor(finishSeconds_, finishHits_, panelReward);
  return finishReward_;
}

void KVR_GameController::UpdateLevel() {
  SaveData& s = CurrentRecord();
  const ModeInfo* mode = FindMode(s.ModesNum);
  // Only a level that exists in this scene was played and can be earned.
  if (!mode || !mode->Driving() || !CurrentLevelData()) return;
  // A reference into the save record, so the assignment below changes the record that SaveProgress
  // is then asked to store.
  int& counter = mode->Counter(s);
  // Only winning the newest unlocked level moves the counter: at 4, a win in level 4 makes it 5,
  // while replaying level 2 changes and saves nothing.
  if (currentLevel == counter) {
    counter = AddCapped(counter, 1);
    KVR_SaveLoad::SaveProgress();
  }
}

// Both settings last until ResumeGame or the Start of the next level resets them.
void KVR_GameController::PauseQuietly() {
  eng::Time::SetTimeScale(0);
  eng::AudioListener::SetPause(true);
}

void KVR_GameController::PauseGame() {
  // Stopped first: the pause interstitial comes up over a game that is not running.
  eng::Time::SetTimeScale(0);
  eng::AudioListener::SetPause(true);
  KVR_AdsManager::ShowInterstitial(SequenceID, "Game Play - Level : " + std::to_string(currentLevel));
}

void KVR_GameController::ResumeGame() {
  eng::Time::SetTimeScale(1);
  eng::AudioListener::SetPause(false);
}

SceneChangeOptions KVR_GameController::LeaveOptions() const { return {.loadingScreen = Game_Elements.LoadingScreen.Get()}; }

// GameManager's CurrentLevel is left alone, so Init picks the same level again after the reload.
void KVR_GameController::RetryLevel() { ReloadScene(LeaveOptions()); }

// Does nothing on the mode's last level. The scene is checked before CurrentLevel is raised, so a
// missing scene does not leave the number one too high for the level still on screen.
void KVR_GameController::NextLevel() {
  if (LastLevel() == currentLevel) return;
  if (!SceneInBuild(NextScene, "KVR_GameController")) return;
  GameManager::Instance().CurrentLevel += 1;
  ChangeScene(*this, NextScene, LeaveOptions());
}

// The analytics event is sent only when the scene change was accepted, so a refused press is not
// counted as leaving; LevelSelection does the same.
void KVR_GameController::MainMenu() {
  if (ChangeScene(*this, PreviousScene, LeaveOptions())) AnalyticsManager::Event(AnalyticsEvents::GameplayEnd());
}

void KVR_GameController::LevelSelection() {
  if (GoToLevelSelection(*this, LeaveOptions())) AnalyticsManager::Event(AnalyticsEvents::GameplayEnd());
}

void Game_Dialogues::Reflect(eng::TypeBuilder<Game_Dialogues>& t) {
  t.Field("LevelComplete", &Game_Dialogues::LevelComplete)
      .Field("FinalComplete", &Game_Dialogues::FinalComplete)
      .Field("LevelFailed", &Game_Dialogues::LevelFailed)
      .Field("ReasonObject", &Game_Dialogues::ReasonObject)
      .Field("GameOverLogo", &Game_Dialogues::GameOverLogo)
      .Field("GameOverText", &Game_Dialogues::GameOverText)
      .Field("PauseMenu", &Game_Dialogues::PauseMenu)
      .Field("LoadingScreen", &Game_Dialogues::LoadingScreen)
      .Field("Timer", &Game_Dialogues::Timer)
      .Field("Timer_txt", &Game_Dialogues::Timer_txt)
      .Field("Petrolbar", &Game_Dialogues::Petrolbar);
}

void SFX_Objects::Reflect(eng::TypeBuilder<SFX_Objects>& t) {
  t.Field("BGMusicLoops", &SFX_Objects::BGMusicLoops)
      .Field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
      .Field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
      .Field("Parksound", &SFX_Objects::Parksound)
      .Field("ParkStartsound", &SFX_Objects::ParkStartsound)
      .Field("CountDown", &SFX_Objects::CountDown);
}

// The private state of a run, such as levelOver_ and lossReason_, is not registered. Init starts
// GameTimer by name, so its entry must keep that spelling.
void KVR_GameController::Reflect(eng::TypeBuilder<KVR_GameController>& t) {
  t.Field("PreviousScene", &KVR_GameController::PreviousScene)
      .Field("NextScene", &KVR_GameController::NextScene)
      .Field("Game_Elements", &KVR_GameController::Game_Elements)
      .Field("SFX_Elements", &KVR_GameController::SFX_Elements)
      .Field("allPlayers", &KVR_GameController::allPlayers)
      .Field("PlayableLevels", &KVR_GameController::PlayableLevels)
      .Field("Vehicles_Levels", &KVR_GameController::Vehicles_Levels)
      .Field("Animal_Levels", &KVR_GameController::Animal_Levels)
      .Field("Plane_Levels", &KVR_GameController::Plane_Levels)
      .Field("Parking_Levels", &KVR_GameController::Parking_Levels)
      .Field("Formula_Levels", &KVR_GameController::Formula_Levels)
      .Field("ReasonBased", &KVR_GameController::ReasonBased)
      .Field("States", &KVR_GameController::States)
      .Field("GameWinDelay", &KVR_GameController::GameWinDelay)
      .Field("GameLooseDelay", &KVR_GameController::GameLooseDelay)
      .Field("resultAdvertDelay", &KVR_GameController::resultAdvertDelay, eng::InRange(0.0f, 60.0f))
      .Field("SequenceID", &KVR_GameController::SequenceID)
      .Field("MiniMap", &KVR_GameController::MiniMap)
      .Field("Petrols", &KVR_GameController::Petrols)
      .Field("environments", &KVR_GameController::environments)
      .Field("AudioSource_Parent", &KVR_GameController::AudioSource_Parent)
      .Field("FX_AudioSource", &KVR_GameController::FX_AudioSource)
      .Field("currentLevel", &KVR_GameController::currentLevel)
      .Field("isTimerEnabled", &KVR_GameController::isTimerEnabled)
      .Field("isPetrolEnabled", &KVR_GameController::isPetrolEnabled)
      .Field("TimerPaused", &KVR_GameController::TimerPaused)
      .Field("CoinAmount", &KVR_GameController::CoinAmount)
      .Field("StartLevel", &KVR_GameController::StartLevel)
      .Field("ObjectivesLeft", &KVR_GameController::ObjectivesLeft)
      .Field("LevelTime", &KVR_GameController::LevelTime)
      .Method("Init", &KVR_GameController::Init)
      .Method("OnLevelCheck", &KVR_GameController::OnLevelCheck)
      .Method("PauseGame", &KVR_GameController::PauseGame)
      .Method("ResumeGame", &KVR_GameController::ResumeGame)
      .Method("RetryLevel", &KVR_GameController::RetryLevel)
      .Method("NextLevel", &KVR_GameController::NextLevel)
      .Method("MainMenu", &KVR_GameController::MainMenu)
      .Method("LevelSelection", &KVR_GameController::LevelSelection)
      .Method("GameTimer", &KVR_GameController::GameTimer);
}

}  // namespace game
