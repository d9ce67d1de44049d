// Plays audio clips on an object: one clip (optionally looping) plus any number of one-shots.
#pragma once

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"

namespace eng {

class AudioSource final : public Component {
 public:
  static void Reflect(TypeBuilder<AudioSource>& t);
  AudioClipRef clip;
  float volume = 1;  ///< 0..1
  float pitch = 1;   ///< playback speed
  bool loop = false;
  /// Plays `clip` when the source becomes active and enabled.
  bool playOnAwake = true;
  /// A muted source plays on silently.
  bool mute = false;
  /// 0 most important .. 256 least; when too many sounds play, the least important are not heard.
  int priority = 128;
  /// Keeps playing while the listener is paused (menu sounds of a pause panel).
  bool ignoreListenerPause = false;

  /// Starts `clip` from the beginning (restarting it if it plays).
  void Play();
  /// Stops `clip` and every one-shot of this source.
  void Stop();
  /// Holds `clip` where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  /// Plays a clip once on top of whatever plays; `volumeScale` multiplies the source volume.
  void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1);
  /// Something of this source is playing (also while the listener is paused).
  bool isPlaying() const;
  /// Seconds into `clip`.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
