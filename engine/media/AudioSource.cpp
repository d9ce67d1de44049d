/*
 * Turns a component's settings and play calls into voices held by AudioSystem. Play and
 * PlayOneShot first check the source and the clip, then start a voice; stopping, pausing and
 * queries go straight to the mixer, which finds the voices by the source's instance id. Enabling
 * may start the clip, and disabling drops every voice of the source.
 */
#include "engine/media/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSystem.h"

namespace eng {
namespace {
bool Playable(const AudioSource& source, const AudioClipRef& clip, const char* what) {
  if (!source.isActiveAndEnabled()) {
    Debug::LogWarning(std::string("Can not ") + what + " a disabled audio source ('" + source.gameObject().name() + "')");
    return false;
  }
  if (!clip) {
    // A clip reference without a name fails quietly; only a name that finds no clip gets a
    // warning.
    if (!clip.name().empty())
      Debug::LogWarning("Audio source '" + source.gameObject().name() + "' has no clip named '" + clip.name() + "'");
    return false;
  }
  return true;
}
}  // namespace

void AudioSource::Play() {
  if (Playable(*this, clip, "play")) AudioSystem::StartVoice(*this, *clip.get(), false, 1);
}

void AudioSource::Stop() { AudioSystem::StopVoices(*this, true); }
void AudioSource::Pause() { AudioSystem::SetSourcePaused(*this, true); }
void AudioSource::UnPause() { AudioSystem::SetSourcePaused(*this, false); }

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  // The one-shot flag lets the voice overlap others, where Play's voice replaces the source's
  // earlier main one.
  if (Playable(*this, oneShot, "play a one-shot on")) AudioSystem::StartVoice(*this, *oneShot.get(), true, volumeScale);
}

bool AudioSource::isPlaying() const { return AudioSystem::IsPlaying(*this); }
float AudioSource::time() const { return AudioSystem::TimeOf(*this); }

void AudioSource::OnEnable() {
  // Testing the clip here also skips Play's missing-clip warning when the source is enabled.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { AudioSystem::StopVoices(*this, true); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("priority", &AudioSource::priority)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace eng
