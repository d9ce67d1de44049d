// The splash screen: loads the progress record, starts the ad service with consent, shows
// the game's version, preloads ads after the scene's wait and moves on to the main menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/core/Scenes.h"

namespace game {

class KVR_SplashScreen : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<KVR_SplashScreen>& t);
  Scenes NextScene = Scenes::MainMenu;
  /// Seconds of scaled time before the preload requests.
  float WaitTime = 3;
  eng::Ref<eng::Text> CurrentVersion;

  /// Keeps the ad service preloading: a shown or failed interstitial or rewarded video asks
  /// for the next one, for the rest of the run.
  void OnEnable() override;
  void Start() override;

  /// "Version : " and the application's version text.
  static std::string VersionText();

 private:
  eng::Coroutine Splash();
};

}  // namespace game
