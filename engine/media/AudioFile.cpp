/*
 * Streams float samples into a 16-bit PCM WAV file and loads such a file back into memory. Opening
 * writes a 44-byte header with a data length of zero, each write appends samples, and closing
 * seeks back to put in the real lengths. A failed write sets a flag that stays set, so the caller
 * learns of it from Close. Reading loads the whole file, then walks its chunks until it has a
 * format followed by data.
 */
#include "engine/media/AudioFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

void Put16(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
// Low byte first, whatever the machine's own byte order: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32(unsigned char* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}
uint32_t Get16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const unsigned char* p) { return Get16(p) | (Get16(p + 2) << 16); }

/// The 44-byte header of a PCM file holding `dataBytes`.
void Header(unsigned char* h, int sampleRate, int channels, uint32_t dataBytes) {
  std::memcpy(h, "RIFF", 4);
  // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
  Put32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // PCM
  Put16(h + 22, static_cast<uint32_t>(channels));
  Put32(h + 24, static_cast<uint32_t>(sampleRate));
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
  Put32(h + 28, static_cast<uint32_t>(sampleRate * channels * 2));
  Put16(h + 32, static_cast<uint32_t>(channels * 2));
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string& error) {
  if (sampleRate <= 0 || channels < 1 || channels > 2) {
    error = "a sound file takes 1 or 2 channels at a positive rate";
    return nullptr;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<WavWriter> w(new WavWriter());
  w->file_ = f;
  w->path_ = path;
  w->channels_ = channels;
  unsigned char h[44];
  Header(h, sampleRate, channels, 0);
  w->failed_ = std::fwrite(h, 1, sizeof h, f) != sizeof h;
  // The rate is kept in the header written now; Close fills in the lengths.
  return w;
}

// Completes the header if the caller did not, but drops the error; call Close to learn of a
// failure.
WavWriter::~WavWriter() {
  if (file_) {
    std::string ignored;
    Close(ignored);
  }
}

void WavWriter::Write(const float* interleaved, int frames) {
  if (!file_ || frames <= 0) return;
  std::vector<unsigned char> bytes(static_cast<size_t>(frames) * channels_ * 2);
  for (size_t i = 0; i < static_cast<size_t>(frames) * channels_; ++i) {
    // NaN would pass through clamp and has no defined rounding, so non-finite samples become
    // silence.
    const float x = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
    // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767 and 0.5 gives
    // 16384.
    Put16(&bytes[2 * i], static_cast<uint16_t>(static_cast<int16_t>(std::lround(x * 32767.0f))));
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  frames_ += frames;
}

bool WavWriter::Close(std::string& error) {
  // A repeated call gives the same result again but leaves `error` untouched.
  if (!file_) return !failed_;
  const uint64_t dataBytes = static_cast<uint64_t>(frames_) * channels_ * 2;
  unsigned char sizes[4];
  // The two lengths of the header, now that they are known.
  Put32(sizes, static_cast<uint32_t>(std::min<uint64_t>(36 + dataBytes, 0xFFFFFFFFu)));
  if (std::fseek(file_, 4, SEEK_SET) != 0 || std::fwrite(sizes, 1, 4, file_) != 4) failed_ = true;
  Put32(sizes, static_cast<uint32_t>(std::min<uint64_t>(dataBytes, 0xFFFFFFFFu)));
  if (std::fseek(file_, 40, SEEK_SET) != 0 || std::fwrite(sizes, 1, 4, file_) != 4) failed_ = true;
  // Buffered bytes may reach the disk only here, so a full disk can first show up now.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) error = "writing " + path_ + " failed (is the disk full?)";
  return !failed_;
}

bool ReadWav(const std::string& path, WavData& out, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::vector<unsigned char> bytes;
  unsigned char buf[65536];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = path + " is not a WAV file";
    return false;
  }
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = Get32(&bytes[at + 4]);
    const size_t body = at + 8;
    // A chunk claiming more bytes than remain ends the search, so the copy below stays inside the
    // buffer.
    if (body + size > bytes.size()) break;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
      if (Get16(&bytes[body]) != 1 || Get16(&bytes[body + 14]) != 16) {
        error = path + " is not 16-bit PCM";
        return false;
      }
      out.channels = static_cast<int>(Get16(&bytes[body + 2]));
      out.sampleRate = static_cast<int>(Get32(&bytes[body + 4]));
      haveFormat = out.channels > 0;
    } else if (std::memcmp(&bytes[at], "data", 4) == 0 && haveFormat) {
      // An odd last byte is dropped.
      out.samples.resize(size / 2);
      for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<int16_t>(Get16(&bytes[body + 2 * i]));
      return true;
    }
    // Chunks start on even offsets: a 5-byte body at 20 is followed by a pad byte, and the next
    // chunk starts at 26.
    at = body + size + (size & 1);
  }
  error = path + " has no sound in it";
  return false;
}

}  // namespace eng
