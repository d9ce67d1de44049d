/*
 * Runs the main menu: Awake requests the ads, Start restores normal time and sound, runs the
 * start-up step and sets up the dialogue and save notice, and Update keeps the coin text current.
 * The button methods change the scene, open a store link or quit. Scene references are tested
 * before use, so a menu without some of these objects still works.
 */
#include "game/core/KVR_MainMenu.h"

#include "game/core/KVR_SaveLoad.h"
#include "game/core/LinkPanel.h"
#include "engine/core/Reflection.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "game/core/CoinBalance.h"
#include "game/core/SceneChange.h"
#include "game/core/StartUp.h"
#include "game/core/StoreLinks.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/KVR_AdsManager.h"

namespace game {

void KVR_MainMenu::Awake() {
  KVR_AdsManager::ShowInterstitial(SequenceID, "Main Menu");
  KVR_AdsManager::ShowBanner(SequenceID, "Main Menu");
}

void KVR_MainMenu::Start() {
  // Time scale and audio pause are global, so a pause left on by an earlier scene would otherwise
  // carry over into the menu.
  eng::Time::SetTimeScale(1);
  eng::AudioListener::SetPause(false);
  RunStartUpStep();
  HideExitDialogue();
  // The player, not only the log, hears that this run's progress goes nowhere.
  const std::string& blocked = KVR_SaveLoad::SavingBlockedReason();
  // Written even when the reason is empty; the next line then hides SaveNotice, so the unfinished
  // sentence is not meant to be seen.
  if (SaveNoticeReason) SaveNoticeReason->text = "Your coins and levels will not be kept: " + blocked + ".";
  if (SaveNotice) SaveNotice->SetActive(!blocked.empty());
  AnalyticsManager::Event("mainmenu_started", "mainmenu_started", "started");
}

void KVR_MainMenu::Update() {
  // Showing the dialogue only activates it, so further frames with the key down change nothing;
  // closing it goes through HideExitDialogue.
  if (eng::Application::isMobilePlatform() && eng::Input::GetKey("Escape")) ShowExitDialogue();
  // Read again every frame, so a balance that changes while the menu is open shows up without any
  // notification.
  if (Coins) Coins->text = std::to_string(CoinBalance::Coins());
}

void KVR_MainMenu::PlayBtn() {
  ChangeScene(*this, NextScene);
  AnalyticsManager::Event("mainmenu_end", "mainmenu_end", "end");
}

void KVR_MainMenu::ShowRateUs() { LinkPanel::Open(StorePage(eng::Application::identifier())); }
void KVR_MainMenu::MoreFunBtn() { LinkPanel::Open(DeveloperPage(DeveloperAccount)); }
// Quits without asking; the confirmation is the dialogue raised by ShowExitDialogue.
void KVR_MainMenu::Exit() { eng::Application::Quit(); }

void KVR_MainMenu::ShowExitDialogue() {
  if (ExitDialogue) ExitDialogue->SetActive(true);
}
void KVR_MainMenu::HideExitDialogue() {
  if (ExitDialogue) ExitDialogue->SetActive(false);
}

void KVR_MainMenu::Reflect(eng::TypeBuilder<KVR_MainMenu>& t) {
  t.Field("NextScene", &KVR_MainMenu::NextScene)
      .Field("Coins", &KVR_MainMenu::Coins)
      .Field("ExitDialogue", &KVR_MainMenu::ExitDialogue)
      .Field("SequenceID", &KVR_MainMenu::SequenceID)
      .Field("DeveloperAccount", &KVR_MainMenu::DeveloperAccount)
      .Field("SaveNotice", &KVR_MainMenu::SaveNotice)
      .Field("SaveNoticeReason", &KVR_MainMenu::SaveNoticeReason)
      .Method("PlayBtn", &KVR_MainMenu::PlayBtn)
      .Method("ShowRateUs", &KVR_MainMenu::ShowRateUs)
      .Method("MoreFunBtn", &KVR_MainMenu::MoreFunBtn)
      .Method("Exit", &KVR_MainMenu::Exit)
      .Method("ShowExitDialogue", &KVR_MainMenu::ShowExitDialogue)
      .Method("HideExitDialogue", &KVR_MainMenu::HideExitDialogue);
}

}  // namespace game
