// A full-screen fade: the Image on the fader's object (stretched over the canvas) turns from
// clear to its colour (fade in) or back (fade out) over a duration, in real time. At the end
// it may switch its object off and runs the completion action.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Math.h"

namespace kits {

class ScreenFader final : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<ScreenFader>& t);

  /// The first live fader of the loaded scenes (inactive ones too), or nullptr.
  static ScreenFader* instance();

  /// Colour at full cover (its alpha is ignored: the fade sets it).
  eng::Color color = eng::Color::Black();
  /// Cover when the screen starts: 1 starts black, ready to fade out.
  float startAlpha = 1;
  /// Run at the end of every fade, after the completion action passed to it.
  eng::EventList onFadeComplete;

  /// Clears the screen (cover 1 to 0) over `duration` seconds.
  void FadeOut(float duration, std::function<void()> onComplete = {}, bool disableAtEnd = false);
  /// Covers the screen (cover to 1) over `duration` seconds.
  void FadeIn(float duration, std::function<void()> onComplete = {}, bool disableAtEnd = false);
  /// Fades from the current cover to `alpha`.
  void FadeTo(float alpha, float duration, std::function<void()> onComplete = {}, bool disableAtEnd = false);

  // Scene bindings: a fade out that switches the fader off at the end, a fade in that stays.
  void FadeOutAndDisable(float duration) { FadeOut(duration, {}, true); }
  void FadeInOver(float duration) { FadeIn(duration); }

  float alpha() const { return alpha_; }
  bool fading() const { return fading_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Ready();
  static float Clamp(float a);
  void Apply();
  void Finish();

  float alpha_ = 1, from_ = 1, to_ = 0, duration_ = 0, elapsed_ = 0;
  bool fading_ = false, disableAtEnd_ = false, warned_ = false;
  std::function<void()> onComplete_;
};

}  // namespace kits
