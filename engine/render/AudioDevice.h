// Sound output: an SDL audio device pulling float stereo from the game's mixer; silent without one.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace eng {

/// Fills `out` with `frames` interleaved stereo frames (2 * frames floats, -1..1).
/// Runs on the audio thread; `out` arrives zeroed.
using AudioMixer = std::function<void(float* out, int frames)>;

struct AudioParams {
  int sampleRate = 48000;
  int bufferFrames = 1024;
  bool startPaused = false;
  std::string driver;  ///< empty: SDL's choice; "dummy" plays into nothing
};

class AudioDevice {
 public:
  /// Never null: when no device can be opened, IsOpen() is false, Error() says why and
  /// every call is a harmless no-op.
  static std::unique_ptr<AudioDevice> Open(const AudioParams& params, AudioMixer mixer);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const { return device_ != 0; }
  const std::string& Error() const { return error_; }
  int SampleRate() const { return sampleRate_; }
  int BufferFrames() const { return bufferFrames_; }

  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }
  /// Swaps the mixer safely while the device plays.
  void SetMixer(AudioMixer mixer);
  /// How many times the device asked for samples (for tests and diagnostics).
  long Callbacks() const { return callbacks_.load(); }

 private:
  AudioDevice() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);

  unsigned device_ = 0;
  bool subsystem_ = false;
  bool paused_ = true;
  int sampleRate_ = 0, bufferFrames_ = 0;
  std::string error_;
  std::mutex mixerMutex_;
  AudioMixer mixer_;
  std::atomic<long> callbacks_{0};
};

}  // namespace eng
