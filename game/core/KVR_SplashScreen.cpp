/*
 * Start puts the frame rate, time scale and audio into a known state and begins the ad set-up,
 * then leaves the timing to the Splash coroutine, which asks for the first ads and changes the
 * scene. Without an ad service those steps are skipped and the scene change still comes.
 */
#include "game/core/KVR_SplashScreen.h"

#include "engine/core/Reflection.h"

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "game/core/SceneChange.h"
#include "game/core/StartUp.h"
#include "kits/ads/IAdService.h"

namespace game {

std::string KVR_SplashScreen::VersionText() { return "Version : " + eng::Application::version(); }

void KVR_SplashScreen::OnEnable() {
  kits::IAdService* ads = kits::AdService::Instance();
  if (!ads) return;
  // The handlers look the service up when they run: it may have been replaced since.
  ads->InterstitialShown.Subscribe([](int) {
    if (auto* s = kits::AdService::Instance()) s->PreloadInterstitial();
  });
  ads->InterstitialFailedToShow.Subscribe([](int) {
    if (auto* s = kits::AdService::Instance()) s->PreloadInterstitial();
  });
  ads->RewardedVideoShown.Subscribe([] {
    if (auto* s = kits::AdService::Instance()) s->PreloadRewardedVideo();
  });
  ads->RewardedVideoFailedToShow.Subscribe([] {
    if (auto* s = kits::AdService::Instance()) s->PreloadRewardedVideo();
  });
}

void KVR_SplashScreen::Start() {
  eng::Application::SetTargetFrameRate(60);
  // The waits in Splash count scaled time, so a scale left at 0 by an earlier scene would keep
  // them from ending.
  eng::Time::SetTimeScale(1);
  eng::AudioListener::SetPause(false);
  RunStartUpStep();
  if (CurrentVersion) CurrentVersion->text = VersionText();
  if (auto* ads = kits::AdService::Instance()) ads->Initialize(true);
  StartCoroutine(Splash());
}

eng::Coroutine KVR_SplashScreen::Splash() {
  co_await eng::WaitForSeconds(WaitTime);
  if (auto* ads = kits::AdService::Instance()) {
    ads->PreloadInterstitial();
    ads->PreloadRewardedVideo();
  }
  // This wait runs with or without an ad service: with the default WaitTime of 3 the scene changes
  // after about 5 seconds.
  co_await eng::WaitForSeconds(2);
  ChangeScene(*this, NextScene);
}

void KVR_SplashScreen::Reflect(eng::TypeBuilder<KVR_SplashScreen>& t) {
  t.Field("NextScene", &KVR_SplashScreen::NextScene)
      .Field("WaitTime", &KVR_SplashScreen::WaitTime)
      .Field("CurrentVersion", &KVR_SplashScreen::CurrentVersion);
}

}  // namespace game
