// Any bytes as the preferences (even first byte) or the house ads' settings (odd), read at
// a launch: the consent screen and the main menu start on the preferences; the ads' panels
// (a video and an interstitial) run on the settings. A file that cannot be used gives the
// defaults; nothing crashes.
#include "FuzzGame.h"

#include "engine/core/PlayerPrefs.h"
#include "kits/ads/HouseAdsService.h"
#include "kits/ads/HouseAdsSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  eng::Harness& h = fuzz::Game();
  fuzz::FreshLaunch();
  const bool ads = data[0] & 1;
  fuzz::WriteFile(fuzz::DataFile(ads ? kits::HouseAdsSettings::kFileName : "prefs.json"), data + 1, size - 1);
  fuzz::Relaunch();  // the files are read as a launch reads them
  if (!ads) {
    if (fuzz::StartScene("Consent", 2)) fuzz::StartScene("MainMenu", 2);
    return 0;
  }
  if (!fuzz::StartScene("MainMenu", 30)) return 0;
  if (kits::IAdService* service = kits::AdService::Instance()) {
    service->ShowRewardedVideo(1);
    h.Step(30);
    service->HideAllAds();
    service->PreloadInterstitial();
    h.Step(40);
    service->ShowInterstitial(1);
    h.Step(30);
    service->HideAllAds();
    h.Step(1);
  }
  return 0;
}
