/*
 * Drives the alpha of the Image on its own object from the present cover to a target. FadeOut and
 * FadeIn are FadeTo with a fixed target; FadeTo records the run, Update advances it and Finish
 * ends it. Apply is the one place that writes to the Image, so alpha_ has to be set before it is
 * called.
 */
#include "kits/fader/ScreenFader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace kits {
namespace {
std::vector<eng::Ref<ScreenFader>>& Live() {
  // Never destroyed: a scene unloaded while the program exits still finds it.
  static auto* list = new std::vector<eng::Ref<ScreenFader>>;
  return *list;
}
}  // namespace

ScreenFader* ScreenFader::instance() {
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(), [](auto& r) { return !r; }), live.end());
  if (!live.empty()) return live.front().Get();
  // A fader whose object starts switched off has not woken yet.
  auto all = eng::GameObject::FindObjectsOfType<ScreenFader>(true);
  return all.empty() ? nullptr : all.front();
}

void ScreenFader::Awake() {
  Live().push_back(this);
  alpha_ = Clamp(startAlpha);
  if (Ready()) Apply();
}

void ScreenFader::OnDestroy() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), eng::Ref<ScreenFader>(this)), live.end());
}

bool ScreenFader::Ready() {
  if (GetComponent<eng::Image>()) return true;
  if (!warned_) {
    warned_ = true;
    eng::Debug::LogError("ScreenFader on '" + gameObject().name() + "' needs an Image to cover the screen with; it does not fade");
  }
  return false;
}

// A NaN or infinite cover becomes 0, which is clear.
float ScreenFader::Clamp(float a) { return std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.0f; }

void ScreenFader::Apply() {
  auto* img = GetComponent<eng::Image>();
  if (!img) return;
  img->color = {color.r, color.g, color.b, alpha_};
  // The cover never takes taps: buttons under a fading screen stay usable.
  img->raycastTarget = false;
}

void ScreenFader::FadeOut(float duration, std::function<void()> onComplete, bool disableAtEnd) {
  FadeTo(0, duration, std::move(onComplete), disableAtEnd);
}

void ScreenFader::FadeIn(float duration, std::function<void()> onComplete, bool disableAtEnd) {
  FadeTo(1, duration, std::move(onComplete), disableAtEnd);
}

void ScreenFader::FadeTo(float alpha, float duration, std::function<void()> onComplete, bool disableAtEnd) {
  if (!Ready()) return;
  // Switching on comes before alpha_ is read: if this wakes the object for the first time, Awake
  // sets alpha_ from startAlpha, and the fade must start there.
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  from_ = alpha_;
  to_ = Clamp(alpha);
  duration_ = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  elapsed_ = 0;
  disableAtEnd_ = disableAtEnd;
  // A fade started during another replaces it, and the earlier completion action is dropped
  // without being run.
  onComplete_ = std::move(onComplete);
  fading_ = true;
  // With no duration, the completion action runs before FadeTo returns.
  if (duration_ == 0) Finish();
}

void ScreenFader::Update() {
  if (!fading_) return;
  // Real time: a fade runs on while a pause panel stops the game's clock.
  elapsed_ += eng::Time::unscaledDeltaTime();
  if (elapsed_ >= duration_) {
    Finish();
    return;
  }
  float t = elapsed_ / duration_;
  // Eases at both ends: a quarter of the way through, the curve is at 0.156, so a fade from 1 to 0
  // still covers 0.84.
  alpha_ = from_ + (to_ - from_) * (t * t * (3 - 2 * t));
  Apply();
}

void ScreenFader::Finish() {
  fading_ = false;
  alpha_ = to_;
  Apply();
  // The action is moved out and the object switched off before it runs, so it can start a new
  // fade, which turns the object on again, without this one undoing it.
  auto done = std::move(onComplete_);
  onComplete_ = nullptr;
  if (disableAtEnd_) gameObject().SetActive(false);
  if (done) done();
  onFadeComplete.Invoke();
}

void ScreenFader::Reflect(eng::TypeBuilder<ScreenFader>& t) {
  t.Field("color", &ScreenFader::color)
      .Field("startAlpha", &ScreenFader::startAlpha, eng::InRange(0.0f, 1.0f))
      .Field("onFadeComplete", &ScreenFader::onFadeComplete)
      .Method("FadeOut", &ScreenFader::FadeOutAndDisable)
      .Method("FadeIn", &ScreenFader::FadeInOver);
}

}  // namespace kits
