#include "engine/render/GameAudio.h"

#include "engine/core/Log.h"
#include "engine/media/AudioSystem.h"

namespace eng {

std::unique_ptr<GameAudio> GameAudio::Open(const AudioParams& params) {
  std::unique_ptr<GameAudio> a(new GameAudio());
  AudioParams p = params;
  p.startPaused = true;  // the mixer's rate is set before the first samples are pulled
  a->device_ = AudioDevice::Open(p, AudioSystem::DeviceCallback());
  if (a->device_->IsOpen()) {
    AudioSystem::SetOutputSampleRate(a->device_->SampleRate());
    AudioSystem::SetDeviceDriven(true);
    if (!params.startPaused) a->device_->SetPaused(false);
  } else {
    AudioSystem::SetDeviceDriven(false);
    Debug::Log("No sound device (" + a->device_->Error() + "): the game plays silently");
  }
  return a;
}

std::unique_ptr<GameAudio> GameAudio::Silent() {
  std::unique_ptr<GameAudio> a(new GameAudio());
  AudioParams none;
  none.driver = "none";  // no such driver: a closed device
  a->device_ = AudioDevice::Open(none, {});
  AudioSystem::SetDeviceDriven(false);
  return a;
}

GameAudio::~GameAudio() {
  device_.reset();  // stops the audio thread before the mixer is left alone again
  AudioSystem::SetDeviceDriven(false);
}

void GameAudio::SetFocused(bool focused) { device_->SetPaused(!focused); }

}  // namespace eng
