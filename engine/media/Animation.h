// Plays named animation clips on its object (a gate opening, a hurdle fading away).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AnimationClip.h"

namespace eng {

class Animation final : public Component {
 public:
  static void Reflect(TypeBuilder<Animation>& t);
  std::vector<AnimationClip> clips;
  /// The default clip, played by Play() and, with playAutomatically, when enabled.
  std::string clip;
  bool playAutomatically = true;
  /// Plays in real time, also while the time scale is 0.
  bool unscaledTime = false;

  /// Plays the default clip from its start.
  bool Play();
  /// Plays the named clip from its start (restarting it if it plays); false and a warning
  /// when there is no such clip.
  bool Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(const std::string& name) const;
  const AnimationClip* GetClip(const std::string& name) const;
  void AddClip(AnimationClip c);
  /// Seconds into the clip that plays.
  float time() const { return time_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Advances the clip that plays (the media module calls it after Update).
  void Advance(float scaledDelta, float unscaledDelta);

 private:
  int current_ = -1;
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace eng
