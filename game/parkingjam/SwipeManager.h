// The parking-jam scene: places the stored level, turns pointer drags on a car into a drive
// order, and runs the complete, fail, pause and navigation flows with coins, saving,
// analytics and ads.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/PublishedInstance.h"
#include "game/core/SceneChange.h"
#include "engine/core/Math.h"
#include "game/services/AdPlacement.h"

namespace eng {
class GameObject;
}

namespace game {

class MovementScript;

class SwipeManager : public eng::Component, public PublishedInstance<SwipeManager> {
 public:
  static void Reflect(eng::TypeBuilder<SwipeManager>& t);
  // Published for other components; true only in the frame of the event.
  static inline bool tap = false;
  static inline bool swipeLeft = false, swipeRight = false, swipeUp = false, swipeDown = false;
  /// Pixels a pointer must travel before a swipe is decided.
  static constexpr float kSwipeThreshold = 15.0f;

  bool isDraging = false;
  eng::Vec2 startTouch;
  eng::Vec2 swipeDelta;
  eng::Ref<MovementScript> ms;
  int levelNum = 0;
  int totalLevels = 0;
  eng::Ref<eng::GameObject> WinSound, FailSound;
  eng::Ref<eng::GameObject> fadePanel, LoadingScreen;
  eng::Ref<eng::GameObject> completePanel, failPanel, pausePanel;
  eng::Ref<eng::GameObject> levelCompleteBtns, gameCompleteBtns;
  eng::Ref<eng::GameObject> TutorialCompletePanel, OrientationTutorial, Cutscene;
  eng::Ref<eng::GameObject> levelText, commentText, failCommentText, scoreText;
  eng::Ref<eng::GameObject> totalCoins, failTotalCoins, PanelLabel;
  std::vector<std::string> commentsArr, failCommentsArr;
  std::vector<eng::Ref<eng::GameObject>> emojiesArr, failEmojiesArr;
  /// Level templates in level order.
  std::vector<eng::Ref<eng::GameObject>> levelsArr;
  AdPlacement SequenceID = AdPlacement::Gameplay;

  void Awake() override;
  void Update() override;

  void LevelComplete();
  void LevelFail();
  void NextLevel();
  void RestartLevel();
  void Home();
  void LevelSelection();
  void PauseLevel();
  void ResumeLevel();
  void ShowAds(AdPlacement placement);
  void Reset();

  /// The level copy placed at scene start.
  eng::GameObject* liveLevel() const { return liveLevel_.Get(); }

 private:
  void PickAt(eng::Vec2 screenPoint);
  void SendCar();
  void UpdateTutorialPointers();
  eng::Coroutine StartRoutine();
  eng::Coroutine CompleteSequence();
  eng::Coroutine FailSequence();
  SceneChangeOptions LeaveOptions() const;
  eng::Ref<eng::GameObject> liveLevel_;
};

}  // namespace game
