/*
 * Appends a line of text to one shared list for each request, in call order, and shows no ads.
 * None of these methods raises an event, so a test must raise the inherited signals itself.
 */
#include "kits/ads/RecordingAdService.h"

namespace kits {

void RecordingAdService::Initialize(bool userConsent) {
  calls.push_back(std::string("Initialize ") + (userConsent ? "true" : "false"));
}
void RecordingAdService::PreloadInterstitial() { calls.push_back("PreloadInterstitial"); }
void RecordingAdService::PreloadRewardedVideo() { calls.push_back("PreloadRewardedVideo"); }
void RecordingAdService::ShowInterstitial(int placement) { calls.push_back("ShowInterstitial " + std::to_string(placement)); }
BannerView RecordingAdService::CreateBannerView() {
  calls.push_back("CreateBannerView");
  // Handles count up from 1 because id 0 means no banner; hiding a banner does not free its id.
  return BannerView{nextView_++};
}
void RecordingAdService::ShowBanner(BannerView view, int placement) {
  calls.push_back("ShowBanner #" + std::to_string(view.id) + " " + std::to_string(placement));
}
void RecordingAdService::HideBanner(BannerView view) { calls.push_back("HideBanner #" + std::to_string(view.id)); }
void RecordingAdService::HideAllAds() { calls.push_back("HideAllAds"); }
bool RecordingAdService::IsRewardedVideoReady(int placement) {
  // Queries are recorded too; the placement does not affect the answer.
  calls.push_back("IsRewardedVideoReady " + std::to_string(placement));
  return rewardedReady;
}
void RecordingAdService::ShowRewardedVideo(int placement) { calls.push_back("ShowRewardedVideo " + std::to_string(placement)); }

}  // namespace kits
