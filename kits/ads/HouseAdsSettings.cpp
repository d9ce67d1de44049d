/*
 * Loads the ad settings: the JSON text is read over a copy of the caller's defaults, then rates
 * and times are clamped into range. Reflect lists the fields the reader can fill, so a new setting
 * must be added there to be loaded from the file.
 */
#include "kits/ads/HouseAdsSettings.h"

#include <algorithm>

#include "engine/core/File.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace kits {

HouseAdsSettings HouseAdsSettings::Load(const std::string& path, const HouseAdsSettings& defaults) {
  if (!eng::File::Exists(path)) return defaults;
  std::string error;
  auto text = eng::File::ReadAllText(path, &error);
  HouseAdsSettings s = defaults;
  if (text) {
    try {
      eng::Json j = eng::Json::parse(*text);
      eng::ReadContext ctx;
      if (!eng::TypeOf<HouseAdsSettings>().Read(&s, j, ctx)) error = ctx.error;
    } catch (const eng::Json::exception& e) {
      error = e.what();
    }
  }
  // File, parse and field errors all meet here. The half-filled copy is dropped whole, so one bad
  // value also discards the good ones beside it.
  if (!error.empty()) {
    eng::Debug::LogWarning("Ad settings " + path + " are unreadable (" + error + "); using the defaults");
    return defaults;
  }
  // Defaults merged into the copy are clamped too, but the early returns above hand them back as
  // given. A rate of 1.5 becomes 1.
  s.interstitialFillRate = std::clamp(s.interstitialFillRate, 0.0f, 1.0f);
  s.bannerFillRate = std::clamp(s.bannerFillRate, 0.0f, 1.0f);
  s.rewardedFillRate = std::clamp(s.rewardedFillRate, 0.0f, 1.0f);
  // Pointers let the clamp write back into s: 100000 seconds becomes 86400.
  for (float* seconds : {&s.loadSeconds, &s.interstitialCloseDelay, &s.interstitialMinInterval, &s.quietStartSeconds,
                         &s.rewardedSeconds})
    *seconds = std::clamp(*seconds, 0.0f, kMaxSeconds);
  return s;
}

HouseAdsSettings HouseAdsSettings::Load(const std::string& path) { return Load(path, HouseAdsSettings()); }

void HouseAdsSettings::Reflect(eng::TypeBuilder<HouseAdsSettings>& t) {
  t.Field("interstitialFillRate", &HouseAdsSettings::interstitialFillRate)
      .Field("bannerFillRate", &HouseAdsSettings::bannerFillRate)
      .Field("rewardedFillRate", &HouseAdsSettings::rewardedFillRate)
      .Field("loadSeconds", &HouseAdsSettings::loadSeconds)
      .Field("interstitialCloseDelay", &HouseAdsSettings::interstitialCloseDelay)
      .Field("interstitialMinInterval", &HouseAdsSettings::interstitialMinInterval)
      .Field("quietStartSeconds", &HouseAdsSettings::quietStartSeconds)
      .Field("rewardedSeconds", &HouseAdsSettings::rewardedSeconds)
      .Field("seed", &HouseAdsSettings::seed)
      .Field("promotions", &HouseAdsSettings::promotions);
}

}  // namespace kits
