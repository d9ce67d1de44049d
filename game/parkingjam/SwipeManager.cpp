/*
 * Runs the parking-jam scene around the cars: it builds the saved level, turns pointer drags into
 * swipes, and plays the win and fail sequences and the menu actions. A press stores the car under
 * the pointer in ms, and a long enough drag sets that car's flags, after which MovementScript
 * drives it. The outcome arrives through LevelComplete or LevelFail, which start coroutines that
 * show the panels over several seconds. The saved ParkingJamLevels links one scene load to the
 * next, as Awake picks the level from it.
 */
#include "game/parkingjam/SwipeManager.h"

#include "game/parkingjam/LevelExpander.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CoinBalance.h"
#include "game/core/CurrentRecord.h"
#include "game/core/Effects.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/Modes.h"
#include "game/core/SceneChange.h"
#include "game/core/SaveData.h"
#include "game/parkingjam/MovementScript.h"
#include "game/parkingjam/ParkingJamLevel.h"
#include "game/parkingjam/Tutorial.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/KVR_AdsManager.h"

namespace game {

using eng::GameObject;

namespace {

void Event(const std::string& name, const std::string& value) { AnalyticsManager::Event(name, name, value); }

// Expects the saved level number, which counts from 1, not levelNum.
bool IsCutsceneLevel(int level) {
  for (int l : {1, 5, 10, 15, 20, 25, 30})
    if (level == l) return true;
  return false;
}

}  // namespace

void SwipeManager::Awake() {
  SaveData& save = CurrentRecord();
  // FailSequence and PauseLevel leave the time scale at 0, and CompleteSequence leaves the audio
  // paused; without this reset the reloaded scene could start frozen or silent.
  eng::Time::SetTimeScale(1);
  fx::PauseAllAudio(false);
  KVR_AdsManager::HideBanner();
  KVR_AdsManager::ShowBanner(SequenceID, "TrafficJam");
  PublishInstance();
  fx::Show(fadePanel.Get());
  StartCoroutine(StartRoutine());

  totalLevels = static_cast<int>(levelsArr.size());
  // A stored level outside 1..last (past the last, or 0 and below in a hash-valid file)
  // starts the first level. Checked before any arithmetic on it: the file may hold any int.
  if (save.ParkingJamLevels > totalLevels || save.ParkingJamLevels < 1) {
    save.ParkingJamLevels = 1;
    KVR_SaveLoad::SaveProgress();
  }
  // levelNum counts from 0 to index levelsArr: a saved 3 gives index 2, and the label adds 1 to
  // show 3 again.
  levelNum = save.ParkingJamLevels - 1;
  if (save.ParkingJamLevels == 1) fx::Show(OrientationTutorial.Get());
  fx::SetText(levelText.Get(), "LEVEL  #  " + std::to_string(levelNum + 1));
  // With an empty levelsArr the saved number was just set to 1, so levelNum is 0, fails this range
  // test and leads to the logged error.
  GameObject* tmpl = levelNum >= 0 && levelNum < totalLevels ? LevelTemplate(levelsArr[levelNum].Get()) : nullptr;
  if (tmpl) {
    tmpl->SetActive(true);
    liveLevel_ = GameObject::Instantiate(tmpl, tmpl->transform().position(), tmpl->transform().rotation());
    // The template itself goes back to sleep: left active it would run beside its copy (its
    // cars' effects and bodies) for the rest of the run.
    tmpl->SetActive(false);
  } else {
    eng::Debug::LogError("SwipeManager: no level template at index " + std::to_string(levelNum));
  }
  // The name carries the index from 0, so level 3 reports as "parking_jam_level_2started".
  std::string tag = "parking_jam_level_" + std::to_string(levelNum) + "started";
  Event(tag, "parking_jam_level_started");
}

eng::Coroutine SwipeManager::StartRoutine() {
  co_await eng::WaitForSeconds(0.05f);
  eng::Screen::SetOrientation(eng::ScreenOrientation::Portrait);
  co_await eng::WaitForSeconds(0.52f);
  fx::Show(fadePanel.Get(), false);
}

void SwipeManager::Update() {
  // The flags hold only for the frame in which a swipe is recognised.
  tap = swipeLeft = swipeRight = swipeUp = swipeDown = false;
  // Mouse and touch arrive as one pointer stream; the screen follows its primary pointer.
  std::optional<eng::PointerEvent> pointer = eng::Pointer::Primary();
  if (pointer && pointer->phase == eng::TouchPhase::Began) {
    PickAt(pointer->position);
    tap = true;
    isDraging = true;
    startTouch = pointer->position;
  } else if (pointer && !pointer->pressed()) {
    isDraging = false;
    Reset();
  }
  swipeDelta = {};
  if (isDraging && pointer && pointer->pressed()) swipeDelta = pointer->position - startTouch;
  // A swipe fires while the pointer is still down, as soon as the drag reaches the threshold. The
  // Reset further down then closes the drag, so one press sends at most one car.
  if (swipeDelta.Magnitude() < kSwipeThreshold) return;

  // A tie counts as vertical.
  if (ms) {
    // A drag of (-60, 20) has the larger x part, and x is below 0, so it counts as left.
    if (std::fabs(swipeDelta.x) > std::fabs(swipeDelta.y)) {
      if (swipeDelta.x < 0) swipeLeft = true;
      else swipeRight = true;
    } else {
      if (swipeDelta.y < 0) swipeDown = true;
      else swipeUp = true;
    }
    SendCar();
  }
  // Like SendCar this reads ms, so Reset must stay behind both.
  UpdateTutorialPointers();
  Reset();
}

void SwipeManager::PickAt(eng::Vec2 p) {
  // A press that lands on a button or panel is the UI's, not a pick in the car park.
  if (eng::Input::pointerOverUI()) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(cam->ScreenPointToRay(p), hit)) return;
  GameObject& go = hit.transform ? hit.transform->gameObject() : hit.collider->gameObject();
  if (!go.CompareTag("Draggable")) {
    ms = nullptr;
    return;
  }
  if (eng::Rigidbody* body = go.GetComponent<eng::Rigidbody>()) body->SetIsKinematic(true);
  MovementScript* car = go.GetComponent<MovementScript>();
  ms = car;
  if (car) {
    // A press alone already halts the car. startMoving must be cleared because SendCar refuses a
    // car that has it set, and the direction flags because a car waiting for a lane would
    // otherwise set off by itself once the lane is free.
    car->startMoving = false;
    car->MoveForward = false;
    car->MoveBackward = false;
  }
}

void SwipeManager::SendCar() {
  MovementScript* car = ms.Get();
  if (!car || car->startMoving) return;
  // Forward (true) or backward for swipes right, left, up, down, by the car's axis.
  bool forward;
  // Update sets one swipe flag at a time, so whatever is not forward is backward. A car facing -Z
  // goes forward on right or down, and backward on left or up.
  if (car->forwardAlongPositiveX) forward = swipeRight || swipeUp;
  else if (car->forwardAlongNegativeX) forward = swipeLeft || swipeUp;
  else if (car->forwardAlongPositiveZ) forward = swipeRight || swipeUp;
  else if (car->forwardAlongNegativeZ) forward = swipeRight || swipeDown;
  else return;
  car->MoveForward = forward;
  car->MoveBackward = !forward;
  // From here MovementScript::Update takes over and makes the body dynamic again, which PickAt had
  // set kinematic.
  car->startMoving = true;
}

// The tutorial knows cars by an index taken from the object's name, the same one
// MovementScript::Leave reports.
void SwipeManager::UpdateTutorialPointers() {
  Tutorial* tutorial = Tutorial::instance.Get();
  MovementScript* car = ms.Get();
  if (!tutorial || !car) return;
  tutorial->OnCarSwiped(Tutorial::CarIndex(car->gameObject().name()));
}

// Drops only this class's hold on the car; one already sent drives on by its own flags.
void SwipeManager::Reset() {
  startTouch = {};
  swipeDelta = {};
  ms = nullptr;
  isDraging = false;
}

void SwipeManager::LevelComplete() { StartCoroutine(CompleteSequence()); }
void SwipeManager::LevelFail() { StartCoroutine(FailSequence()); }

// The saved number still names the level just won, because it is raised later, in NextLevel or
// Home. The panel appears after 2 + 1.5 = 3.5 s, or 5.5 s when a cutscene plays.
eng::Coroutine SwipeManager::CompleteSequence() {
  co_await eng::WaitForSeconds(2);
  SaveData& save = CurrentRecord();
  if (IsCutsceneLevel(save.ParkingJamLevels)) {
    fx::Show(fadePanel.Get());
    if (GameObject* level = GameObject::FindWithTag("Level")) level->SetActive(false);
    fx::Show(Cutscene.Get());
    co_await eng::WaitForSeconds(2);
  }
  fx::PlaySound(WinSound.Get());
  co_await eng::WaitForSeconds(1.5f);
  fx::PauseAllAudio(true);
  SaveData& s = CurrentRecord();
  // Outside the puzzle mode, the first win of level 3 shows the tutorial panel instead. The flag
  // is saved at once, so later wins get the normal panel.
  if (CurrentMode() != &PuzzleMode() && !s.ParkingJamFirstTrial && s.ParkingJamLevels == 3) {
    fx::Show(completePanel.Get(), false);
    fx::Show(TutorialCompletePanel.Get());
    s.ParkingJamFirstTrial = true;
    KVR_SaveLoad::SaveProgress();
  } else {
    fx::Show(completePanel.Get());
  }
  // With 30 levels, a saved 29 still has a next level, while 30 counts as the end of the game.
  if (s.ParkingJamLevels < totalLevels) {
    fx::SetText(PanelLabel.Get(), "LEVEL COMPLETED");
    fx::Show(levelCompleteBtns.Get());
    fx::Show(gameCompleteBtns.Get(), false);
    Event("parking_jam_level_" + std::to_string(levelNum) + "completed", "parking_jam_level_completed");
  } else {
    fx::SetText(PanelLabel.Get(), "GAME COMPLETED");
    fx::Show(levelCompleteBtns.Get(), false);
    fx::Show(gameCompleteBtns.Get());
    Event("parking_jam_mode_" + std::to_string(levelNum) + "completed", "parking_jam_mode_completed");
  }
  int e = eng::Random::Range(0, 3);
  if (e < static_cast<int>(emojiesArr.size()) && emojiesArr[e]) {
    emojiesArr[e]->SetActive(true);
    fx::ShakeScale(emojiesArr[e].Get(), 0.5f, 0.5f, 10, 20);
  }
  int r = eng::Random::Range(0, 3);
  if (r < static_cast<int>(commentsArr.size())) fx::SetText(commentText.Get(), commentsArr[r]);
  // Each car of the level is worth 50: 6 cars give 300, and without a level instance the reward is
  // 0.
  int reward = (ParkingJamLevel::instance ? ParkingJamLevel::instance->totalVehicles : 0) * 50;
  fx::SetText(scoreText.Get(), std::to_string(reward));
  fx::SetText(totalCoins.Get(), std::to_string(s.Coins));
  CoinBalance::Earn(reward);
  // An ad follows levels 3, 6, 9 and so on.
  if (s.ParkingJamLevels % 3 == 0) ShowAds(SequenceID);
}

eng::Coroutine SwipeManager::FailSequence() {
  fx::PlaySound(FailSound.Get());
  co_await eng::WaitForSeconds(1);
  fx::Show(failPanel.Get());
  int e = eng::Random::Range(0, 3);
  if (e < static_cast<int>(failEmojiesArr.size()) && failEmojiesArr[e]) {
    failEmojiesArr[e]->SetActive(true);
    fx::ShakeScale(failEmojiesArr[e].Get(), 0.5f, 0.5f, 10, 20);
  }
  int r = eng::Random::Range(0, 3);
  if (r < static_cast<int>(failCommentsArr.size())) fx::SetText(failCommentText.Get(), failCommentsArr[r]);
  fx::SetText(failTotalCoins.Get(), std::to_string(CurrentRecord().Coins));
  Event("parking_jam_level_" + std::to_string(levelNum) + "failed", "parking_jam_level_failed");
  // Gives the emoji's shake time to play before the time scale drops to 0, where it stays until
  // Awake or ResumeLevel sets it back to 1.
  co_await eng::WaitForSeconds(0.75f);
  eng::Time::SetTimeScale(0);
}

// The last level has no successor, so its number stays and the reload plays it again. The number
// must be raised before the reload, because Awake reads it.
void SwipeManager::NextLevel() {
  SaveData& s = CurrentRecord();
  if (s.ParkingJamLevels < totalLevels) {
    s.ParkingJamLevels += 1;
    KVR_SaveLoad::SaveProgress();
  }
  ReloadScene();
}

// Leaves the saved number alone, so Awake builds the same level again.
void SwipeManager::RestartLevel() { ReloadScene(); }

// Raises the saved level in the same way as NextLevel, then leaves for the main menu.
void SwipeManager::Home() {
  SaveData& s = CurrentRecord();
  if (s.ParkingJamLevels < totalLevels) {
    s.ParkingJamLevels += 1;
    KVR_SaveLoad::SaveProgress();
  }
  ChangeScene(*this, Scenes::MainMenu, LeaveOptions());
}

void SwipeManager::LevelSelection() {
  GoToLevelSelection(*this, LeaveOptions());
}

SceneChangeOptions SwipeManager::LeaveOptions() const {
  // The puzzle is played in portrait: the screen turns back behind the covers.
  return {.loadingScreen = LoadingScreen.Get(), .cover = fadePanel.Get(), .turnToLandscape = true};
}

// Stops time and sound and shows the panel before asking for the ad; ResumeLevel has to undo all
// three.
void SwipeManager::PauseLevel() {
  eng::Time::SetTimeScale(0);
  fx::PauseAllAudio(true);
  fx::Show(pausePanel.Get());
  ShowAds(SequenceID);
}

void SwipeManager::ResumeLevel() {
  eng::Time::SetTimeScale(1);
  fx::PauseAllAudio(false);
  fx::Show(pausePanel.Get(), false);
}

void SwipeManager::ShowAds(AdPlacement placement) {
  KVR_AdsManager::ShowInterstitial(placement, "ParkingJam - Level : " + std::to_string(CurrentRecord().ParkingJamLevels + 1));
}

// The listed methods can be looked up by their strings. The one-frame swipe flags and liveLevel_
// are not registered.
void SwipeManager::Reflect(eng::TypeBuilder<SwipeManager>& t) {
  t.Field("isDraging", &SwipeManager::isDraging)
      .Field("startTouch", &SwipeManager::startTouch)
      .Field("swipeDelta", &SwipeManager::swipeDelta)
      .Field("ms", &SwipeManager::ms)
      .Field("levelNum", &SwipeManager::levelNum)
      .Field("totalLevels", &SwipeManager::totalLevels)
      .Field("WinSound", &SwipeManager::WinSound)
      .Field("FailSound", &SwipeManager::FailSound)
      .Field("fadePanel", &SwipeManager::fadePanel)
      .Field("LoadingScreen", &SwipeManager::LoadingScreen)
      .Field("completePanel", &SwipeManager::completePanel)
      .Field("failPanel", &SwipeManager::failPanel)
      .Field("pausePanel", &SwipeManager::pausePanel)
      .Field("levelCompleteBtns", &SwipeManager::levelCompleteBtns)
      .Field("gameCompleteBtns", &SwipeManager::gameCompleteBtns)
      .Field("TutorialCompletePanel", &SwipeManager::TutorialCompletePanel)
      .Field("OrientationTutorial", &SwipeManager::OrientationTutorial)
      .Field("Cutscene", &SwipeManager::Cutscene)
      .Field("levelText", &SwipeManager::levelText)
      .Field("commentText", &SwipeManager::commentText)
      .Field("failCommentText", &SwipeManager::failCommentText)
      .Field("scoreText", &SwipeManager::scoreText)
      .Field("totalCoins", &SwipeManager::totalCoins)
      .Field("failTotalCoins", &SwipeManager::failTotalCoins)
      .Field("PanelLabel", &SwipeManager::PanelLabel)
      .Field("commentsArr", &SwipeManager::commentsArr)
      .Field("failCommentsArr", &SwipeManager::failCommentsArr)
      .Field("emojiesArr", &SwipeManager::emojiesArr)
      .Field("failEmojiesArr", &SwipeManager::failEmojiesArr)
      .Field("levelsArr", &SwipeManager::levelsArr)
      .Field("SequenceID", &SwipeManager::SequenceID)
      .Method("LevelComplete", &SwipeManager::LevelComplete)
      .Method("LevelFail", &SwipeManager::LevelFail)
      .Method("NextLevel", &SwipeManager::NextLevel)
      .Method("RestartLevel", &SwipeManager::RestartLevel)
      .Method("Home", &SwipeManager::Home)
      .Method("LevelSelection", &SwipeManager::LevelSelection)
      .Method("PauseLevel", &SwipeManager::PauseLevel)
      .Method("ResumeLevel", &SwipeManager::ResumeLevel)
      .Method("Reset", &SwipeManager::Reset);
}

}  // namespace game
