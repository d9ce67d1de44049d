// The side-view car scene as the bonus of road level 5 (reached by the quarry drop): the
// drive to the flag against a time limit, with a progress bar along the top. Coins on the
// way are credited as they are picked up. Reaching the flag counts the road level as won
// (its progress is raised as the mission controller would) and CONTINUE takes the player to
// the next road level; time running out, or the car left on its roof, stops the drive and
// shows the failed panel with the reason, whose buttons retry the bonus or go back to the road
// level.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Scenes.h"

namespace game {

class Car2dController;

class Car2dBonus : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Car2dBonus>& t);
  eng::Ref<Car2dController> car;
  /// The flag: the progress bar is full when the car's body reaches its X.
  eng::Ref<eng::Transform> finish;
  /// Filled image, 0 at the start to 1 at the flag.
  eng::Ref<eng::Image> progressBar;
  /// Seconds of game time for the drive; 0: no limit.
  float timeLimit = 60;
  eng::Ref<eng::Text> timerText;
  /// Shown when the time runs out or the car lies on its roof; its title says which.
  eng::Ref<eng::GameObject> failedPanel;
  eng::Ref<eng::Text> failedTitle;
  /// Seconds on its roof (or side) before the drive is lost.
  float turnedOverSeconds = 2;
  /// On the completion panel: the coins this drive picked up.
  eng::Ref<eng::Text> coinsText;
  /// Shown while keys or a controller drive (the pedals then hide): what to press, from the
  /// player's bindings on the device in use.
  eng::Ref<eng::Text> keysPrompt;
  /// The road level whose drop leads here, counted as won at the flag.
  int roadLevel = 5;

  void Start() override;
  void Update() override;
  /// The flag was reached (the finish's event list calls it).
  void Finished();
  /// A coin of the drive paid `coins` (the coins call it).
  void CoinPicked(int coins);
  /// The failed panel's buttons: the bonus again, or the road level it came from.
  void Retry();
  void BackToRoad();
  /// The completion panel's button: the road level after the bonus's one.
  void Continue();

  float timeLeft() const { return timeLeft_; }
  int coinsPicked() const { return coins_; }
  bool lost() const { return lost_; }

 private:
  void ShowTime();
  void ShowKeysPrompt();
  void Lose(const std::string& why);
  float startX_ = 0;
  float overFor_ = 0;
  float timeLeft_ = 0;
  int coins_ = 0;
  bool done_ = false;
  bool lost_ = false;
};

/// A coin of the side-view scene: the car's body (or a wheel) entering its trigger credits
/// `CoinAmount` at once and hides the coin; the scene's Car2dBonus hears of it.
class Car2dCoin : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Car2dCoin>& t);
  int CoinAmount = 10;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 private:
  bool taken_ = false;
};

}  // namespace game
