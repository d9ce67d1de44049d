#include "engine/render/AudioDevice.h"

#include <SDL.h>

#include "engine/render/StderrCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioParams& params, AudioMixer mixer) {
  std::unique_ptr<AudioDevice> d(new AudioDevice());
  d->mixer_ = std::move(mixer);
  if (params.driver.empty())
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // back to SDL's choice (or $SDL_AUDIODRIVER)
  else
    SDL_SetHint(SDL_HINT_AUDIODRIVER, params.driver.c_str());
  // What the sound libraries print while looking for a card is theirs, not the game's:
  // it goes to the log as one information line.
  StderrCapture libraryNoise("opening the sound device");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    d->error_ = std::string("no audio: ") + SDL_GetError();
    return d;
  }
  d->subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = params.sampleRate > 0 ? params.sampleRate : 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(std::clamp(params.bufferFrames, 64, 8192));
  want.callback = &AudioDevice::Callback;
  want.userdata = d.get();
  SDL_AudioSpec have{};
  // Format and channels are fixed (SDL converts); rate and buffer may differ.
  d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (d->device_ == 0) {
    d->error_ = std::string("no audio device: ") + SDL_GetError();
    return d;
  }
  d->sampleRate_ = have.freq;
  d->bufferFrames_ = have.samples;
  d->SetPaused(params.startPaused);
  return d;
}

AudioDevice::~AudioDevice() {
  if (device_) SDL_CloseAudioDevice(device_);  // waits for the audio thread
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* d = static_cast<AudioDevice*>(self);
  std::memset(stream, 0, static_cast<size_t>(bytes));
  d->callbacks_.fetch_add(1);
  auto* out = reinterpret_cast<float*>(stream);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  std::lock_guard<std::mutex> lock(d->mixerMutex_);
  if (!d->mixer_) return;
  try {
    d->mixer_(out, frames);
  } catch (...) {
    // An exception must not cross into the audio thread: this buffer stays silent.
    std::memset(stream, 0, static_cast<size_t>(bytes));
    return;
  }
  for (int i = 0; i < 2 * frames; ++i)
    out[i] = std::isfinite(out[i]) ? std::clamp(out[i], -1.0f, 1.0f) : 0.0f;
}

void AudioDevice::SetPaused(bool paused) {
  paused_ = paused;
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::SetMixer(AudioMixer mixer) {
  std::lock_guard<std::mutex> lock(mixerMutex_);
  mixer_ = std::move(mixer);
}

}  // namespace eng
