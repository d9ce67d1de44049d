// Sound written to and read from WAV files (16-bit PCM): a run without a sound device can
// keep what it would have played (--audio-out), and a test can listen to it afterwards.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class WavWriter {
 public:
  /// Creates (or replaces) the file; null with a reason in `error` when it cannot.
  static std::unique_ptr<WavWriter> Open(const std::string& path, int sampleRate, int channels, std::string& error);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  /// Appends interleaved frames of -1..1 (beyond that is clamped).
  void Write(const float* interleaved, int frames);
  /// Completes the header; false with a reason when the disk refused a write.
  bool Close(std::string& error);
  int64_t frames() const { return frames_; }

 private:
  WavWriter() = default;
  std::FILE* file_ = nullptr;
  std::string path_;
  int channels_ = 2;
  int64_t frames_ = 0;
  bool failed_ = false;
};

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  ///< interleaved
  int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

/// Reads a 16-bit PCM WAV file; false with a reason for anything else.
bool ReadWav(const std::string& path, WavData& out, std::string& error);

}  // namespace eng
