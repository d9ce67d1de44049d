// The mixer: every sound that plays, as voices. Headless it advances with the frames and
// records what played so tests can assert it; the renderer layer hands DeviceCallback() to a
// sound device, which then pulls mixed float stereo frames on its own thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class AudioSource;
class AudioClip;
enum class AudioBus;

/// One sound that was started.
struct AudioPlayRecord {
  int frame = 0;
  float time = 0;          ///< game time (scaled) when it started
  std::string clip;
  std::string source;      ///< path of the source's object
  float volume = 1;        ///< source volume times the one-shot's scale
  bool oneShot = false;
  bool loop = false;
};

/// A voice that is playing now.
struct AudioVoiceInfo {
  std::string clip;
  std::string source;
  float position = 0;  ///< seconds into the clip
  float volume = 1;
  bool oneShot = false, loop = false, paused = false, muted = false, audible = false;
  int priority = 128;
};

class AudioSystem {
 public:
  /// Voices mixed at once; less important ones play on silently.
  static constexpr int kMaxAudibleVoices = 32;

  // Used by AudioSource.
  static void StartVoice(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale);
  static void StopVoices(const AudioSource& source, bool oneShotsToo);
  static void SetSourcePaused(const AudioSource& source, bool paused);
  static bool IsPlaying(const AudioSource& source);
  static float TimeOf(const AudioSource& source);

  /// Once per frame on the game thread: takes the sources' volume, pitch, mute and loop,
  /// drops voices of destroyed sources and, headless, advances playback by `seconds`.
  static void Update(float seconds);
  /// Mixes `frames` interleaved stereo frames into `out` (added to what is there) at the
  /// output rate and advances playback by them. Safe on the audio thread. Each bus is mixed
  /// with its headroom, the music and the engine note duck under loud effects, and a limiter
  /// keeps every sample within kCeiling, so the mix never clips.
  static void Render(float* out, int frames);
  /// The loudest a mixed sample gets (about -1 dB of full scale).
  static constexpr float kCeiling = 0.89f;
  /// The player's level of a bus, 0..1 (the settings' music and sound volumes).
  static void SetBusVolume(AudioBus bus, float volume);
  static float busVolume(AudioBus bus);

  /// Headless, without a device: each Update also mixes its seconds of sound (on the
  /// virtual clock, so a scripted run makes the same samples every time) and hands them to
  /// `sink` as interleaved stereo frames at the output rate. An empty sink stops it. Only
  /// a run that asks (--audio-out, a test) pays for the mixing.
  using Capture = std::function<void(const float* stereo, int frames)>;
  static void SetCapture(Capture sink);
  /// A callback for a sound device: `out` arrives zeroed with 2 * frames floats.
  static std::function<void(float* out, int frames)> DeviceCallback();
  /// With a device, playback advances only by what the device renders.
  static void SetDeviceDriven(bool driven);
  static void SetOutputSampleRate(int rate);
  static int outputSampleRate();

  /// Every sound started since the last ClearRecord, in order.
  static std::vector<AudioPlayRecord> played();
  static void ClearRecord();
  static std::vector<AudioVoiceInfo> voices();
  /// Voices of the clip that are playing now (and not paused).
  static int PlayingCount(const std::string& clip);

  /// Drops every voice and the record (a new engine starts silent).
  static void Reset();
};

}  // namespace eng
