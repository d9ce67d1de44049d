// The finish of the side-view car scene, on the trigger tagged "Finish": the car (a body
// with a Car2dController) entering it shows the completion panel with a scale shake; the
// panel's button takes the player back to the main menu, and `onFinished` tells the scene.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Reflection.h"
#include "game/core/Scenes.h"

namespace game {

class Car2dFinish : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Car2dFinish>& t);
  /// The completion object ("WELL DONE!"), hidden until the finish.
  eng::Ref<eng::GameObject> panel;
  /// The on-screen pedals, hidden with the finish (optional).
  eng::Ref<eng::GameObject> controls;
  float shakeDuration = 0.6f;
  float shakeStrength = 0.25f;
  int shakeVibrato = 12;
  /// Called once when the car reaches the flag.
  eng::EventList onFinished;
  /// Where the panel's button leads.
  Scenes menuScene = Scenes::MainMenu;

  void Start() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  /// Shows the panel and shakes it (once; later calls change nothing).
  void Show();
  /// Loads the menu scene (the panel's button).
  void BackToMenu();
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
};

}  // namespace game
