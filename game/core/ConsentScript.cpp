/*
 * Decides at scene start whether the player sees the consent dialog. Start either leaves at once
 * through No, when the marker preference is set, or shows the dialog and waits for Yes or No; both
 * hide it and change to the SplashScreen scene.
 */
#include "game/core/ConsentScript.h"

#include "game/core/LinkPanel.h"
#include "engine/core/Reflection.h"

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "game/core/SceneChange.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void ConsentScript::Start() {
  if (transform().childCount() > 0) dialog = &transform().GetChild(0)->gameObject();
  if (eng::PlayerPrefs::GetInt(kMarker, 0) != 0) {
    No();  // accepted before: the dialog is never seen
    return;
  }
  // Set only after the early return above. Were it set sooner, skipping the dialog through No
  // would withdraw the consent of a player who had accepted.
  answering_ = true;
  if (dialog) dialog->SetActive(true);
}

void ConsentScript::Yes() {
  eng::PlayerPrefs::SetInt(kMarker, 1);
  AnalyticsManager::SetConsent(true);
  if (dialog) dialog->SetActive(false);
  ChangeScene(*this, SplashScreen);
}

// Does not write the marker, so a player who declines is asked again the next time Start runs.
void ConsentScript::No() {
  if (dialog) dialog->SetActive(false);
  if (answering_) AnalyticsManager::SetConsent(false);  // the player's own answer, not a skipped dialog
  ChangeScene(*this, SplashScreen);
}

void ConsentScript::openPrivacyPolicy() { LinkPanel::Open(PrivacyPolicyLink); }
void ConsentScript::openTermPolicy() { LinkPanel::Open(TermConditionsLink); }

void ConsentScript::Reflect(eng::TypeBuilder<ConsentScript>& t) {
  t.Field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink)
      .Field("TermConditionsLink", &ConsentScript::TermConditionsLink)
      .Field("SplashScreen", &ConsentScript::SplashScreen)
      .Field("dialog", &ConsentScript::dialog)
      .Method("Yes", &ConsentScript::Yes)
      .Method("No", &ConsentScript::No)
      .Method("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
      .Method("openTermPolicy", &ConsentScript::openTermPolicy);
}

}  // namespace game
