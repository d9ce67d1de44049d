// The consent dialog of the first launch: privacy-policy and terms links, accept and
// decline. Accepting stores the "IsFirsttime" marker so the dialog is not shown again;
// declining turns the local analytics log off (until an agreement; the house ads collect
// nothing and stay); both answers go on to the splash screen.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/Scenes.h"

namespace game {

class ConsentScript : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<ConsentScript>& t);
  std::string PrivacyPolicyLink;
  std::string TermConditionsLink;
  /// Scene loaded after the dialog.
  Scenes SplashScreen = Scenes::SplashScreen;
  /// The dialog: the first child of this object (taken when the scene starts).
  eng::Ref<eng::GameObject> dialog;

  /// The preference that marks an accepted dialog.
  static constexpr const char* kMarker = "IsFirsttime";

  void Start() override;
  void Yes();
  void No();
  void openPrivacyPolicy();
  void openTermPolicy();

 private:
  bool answering_ = false;  // the dialog is up, waiting for the player
};

}  // namespace game
