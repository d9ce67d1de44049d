// The game's sound on the default device: the engine's mixer pulled by SDL, silent (and
// still advancing headless) without a device, paused while the window has no focus.
#pragma once

#include "engine/render/AudioDevice.h"

#include <memory>

namespace eng {

class GameAudio {
 public:
  /// Never null: without a device the mixer keeps advancing with the frames, as headless.
  static std::unique_ptr<GameAudio> Open(const AudioParams& params = {});
  /// No device at all (the player turned sound off): the mixer advances with the frames.
  static std::unique_ptr<GameAudio> Silent();
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  bool IsOpen() const { return device_->IsOpen(); }
  const AudioDevice& device() const { return *device_; }
  /// Losing the window's focus holds the sound; getting it back resumes it. The game's
  /// own audio pause (AudioListener) is applied by the mixer on top of this.
  void SetFocused(bool focused);

 private:
  GameAudio() = default;
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace eng
