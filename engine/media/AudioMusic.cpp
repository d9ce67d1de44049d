// The music: a loop of eight bars for the menus and one for each mode, written as patterns
// (drums, a bass line, chords and a tune drawn from the key's scale) and played by the
// synthesiser. Every loop is a whole number of bars and what rings on past its end is laid
// over its start, so it repeats without a seam.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/media/AudioStock.h"
#include "engine/media/AudioSynth.h"

namespace eng::stock {
namespace {

using Samples = std::vector<float>;
using Scale = std::array<int, 7>;

constexpr Scale kMajor{0, 2, 4, 5, 7, 9, 11}, kMinor{0, 2, 3, 5, 7, 8, 10}, kDorian{0, 2, 3, 5, 7, 9, 10},
                kLydian{0, 2, 4, 6, 7, 9, 11};

constexpr int kBars = 8;
/// Music is made at half the effects' rate: a loop is long, and the tunes need no more.
constexpr int kRate = AudioSynth::kSampleRate / 2;
constexpr int kSteps = 16;  // sixteenths per bar

/// One loop. Patterns are 16 steps of a bar, repeated every bar: 'x' strikes; in the bass,
/// a digit plays that tone of the bar's chord (0 root, 1 third, 2 fifth, 3 octave).
struct Song {
  const char* name;
  float bpm;
  int root;  ///< note number of the key's tonic, in the bass's octave
  Scale scale;
  std::array<int, kBars> chords;  ///< the scale degree (0 tonic) each bar's chord is built on
  Waveform lead;
  float leadDecay;  ///< how quickly a tune note dies away (plucked high, held low)
  Waveform bassWave;
  const char* kick;
  const char* snare;
  const char* hat;
  const char* bass;
  const char* tune;
  uint32_t seed;
};

// clang-format off
const Song kSongs[] = {
  {"music_menu",    100, 48, kMajor,  {0, 5, 3, 4, 0, 5, 3, 4}, Waveform::Triangle, 3, Waveform::Triangle,
   "x.......x.......", "....x.......x...", "..x...x...x...x.", "0...0...2...0...", "x..x..x.x...x.x.", 11},
  {"music_road",    124, 50, kMajor,  {0, 4, 5, 3, 0, 4, 3, 4}, Waveform::Square,   4, Waveform::Saw,
   "x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", "0.0.2.0.0.0.2.3.", "x.x.x...x.xx..x.", 23},
  {"music_army",    112, 45, kMinor,  {0, 0, 5, 6, 0, 3, 4, 4}, Waveform::Saw,      2, Waveform::Saw,
   "x.......x.......", "....x..x....x.xx", "x...x...x...x...", "0...0.0.0...2.0.", "x..x.x..x..x.x..", 37},
  {"music_animal",   96, 43, kMajor,  {0, 3, 0, 4, 0, 3, 4, 0}, Waveform::Triangle, 6, Waveform::Triangle,
   "x.....x.x.......", "....x.......x...", "..x...x...x...x.", "0.....2.0.....2.", "x.xx.x.xx.x.x...", 41},
  {"music_plane",    92, 41, kLydian, {0, 1, 0, 1, 2, 1, 4, 0}, Waveform::Sine,   1.5f, Waveform::Sine,
   "x...........x...", "........x.......", "x.x.x.x.x.x.x.x.", "0.......2.......", "x.....x...x.....", 53},
  {"music_parking", 104, 40, kDorian, {0, 3, 0, 3, 0, 3, 6, 4}, Waveform::Square,   8, Waveform::Triangle,
   "x......xx.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "0..0..2...0..3..", "..x.x...x..x.x..", 67},
  {"music_formula", 140, 40, kMinor,  {0, 5, 2, 6, 0, 5, 3, 4}, Waveform::Saw,      3, Waveform::Saw,
   "x...x...x...x...", "....x.......x...", "xxxxxxxxxxxxxxxx", "0.0.0.0.0.0.0.0.", "x...x.x.x...x.x.", 71},
  {"music_puzzle",   90, 48, kMajor,  {0, 3, 4, 0, 5, 3, 1, 4}, Waveform::Sine,     7, Waveform::Triangle,
   "x.......x.......", "....x.......x...", "..x...x...x...x.", "0...2...0...2...", "x.x.x.x.x...x.x.", 89},
};
// clang-format on

int ScaleNote(const Song& song, int degree) {
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  return song.root + song.scale[static_cast<size_t>(degree - octave * 7)] + 12 * octave;
}

bool Strikes(const char* pattern, int step) { return std::strlen(pattern) > static_cast<size_t>(step) && pattern[step] == 'x'; }

std::shared_ptr<AudioClip> Render(const Song& song) {
  const int rate = kRate;
  const int stepFrames = static_cast<int>(std::lround(60.0 / song.bpm / 4.0 * rate));
  const float step = static_cast<float>(stepFrames) / rate;
  const size_t loopFrames = static_cast<size_t>(stepFrames) * kSteps * kBars;
  Samples kick, snare, hat, bass, pad, lead;
  // Room for the loop and the tails that ring past its end, so no part grows note by note.
  const size_t room = loopFrames + 3 * static_cast<size_t>(rate);
  for (Samples* part : {&kick, &snare, &hat, &bass, &pad, &lead}) part->reserve(room);
  uint32_t rng = song.seed * 2654435761u + 1;
  auto random = [&rng](int n) {
    rng = rng * 1664525u + 1013904223u;
    return static_cast<int>((rng >> 16) % static_cast<uint32_t>(n));
  };
  int tuneDegree = 7;  // the tune wanders over the scale from the tonic an octave up
  for (int bar = 0; bar < kBars; ++bar) {
    const int chord = song.chords[static_cast<size_t>(bar)];
    const float barStart = static_cast<float>(bar * kSteps) * step;
    // The chord held softly through the bar.
    for (int tone = 0; tone < 3; ++tone)
      AudioSynth::AddTone(pad, barStart, {.frequency = AudioSynth::Note(ScaleNote(song, chord + 2 * tone) + 12),
                                          .duration = step * kSteps, .wave = Waveform::Triangle, .volume = 0.1f,
                                          .attack = 0.08f, .release = 0.15f}, rate);
    for (int s = 0; s < kSteps; ++s) {
      const float at = barStart + static_cast<float>(s) * step;
      const int hitSeed = bar * kSteps + s + 1;
      if (Strikes(song.kick, s))
        AudioSynth::AddTone(kick, at, {.frequency = 130, .endFrequency = 42, .duration = 0.22f, .volume = 1.0f,
                                       .attack = 0.001f, .decay = 14}, rate);
      if (Strikes(song.snare, s)) {
        AudioSynth::AddTone(snare, at, {.frequency = static_cast<float>(hitSeed), .duration = 0.18f, .wave = Waveform::Noise,
                                        .volume = 0.7f, .attack = 0.001f, .decay = 22}, rate);
        AudioSynth::AddTone(snare, at, {.frequency = 190, .duration = 0.1f, .volume = 0.4f, .attack = 0.001f, .decay = 30}, rate);
      }
      if (Strikes(song.hat, s))
        AudioSynth::AddTone(hat, at, {.frequency = static_cast<float>(hitSeed + 1000), .duration = 0.05f,
                                      .wave = Waveform::Noise, .volume = s % 4 == 0 ? 0.5f : 0.3f, .attack = 0.0005f,
                                      .decay = 70}, rate);
      const char b = std::strlen(song.bass) > static_cast<size_t>(s) ? song.bass[s] : '.';
      if (b >= '0' && b <= '3') {
        const int tone = b - '0';
        const int note = tone == 3 ? ScaleNote(song, chord) + 12 : ScaleNote(song, chord + 2 * tone);
        AudioSynth::AddTone(bass, at, {.frequency = AudioSynth::Note(note), .duration = step * 1.8f, .wave = song.bassWave,
                                       .volume = 0.6f, .attack = 0.004f, .release = 0.05f}, rate);
      }
      if (Strikes(song.tune, s)) {
        // Strong beats land on a tone of the chord; between them the tune steps along the scale.
        if (s % 4 == 0) {
          const int base = chord + 7;
          const int tones[3] = {base, base + 2, base + 4};
          int best = tones[0];
          for (int t : tones)
            if (std::abs(t - tuneDegree) < std::abs(best - tuneDegree)) best = t;
          tuneDegree = random(3) == 0 ? tones[random(3)] : best;
        } else {
          tuneDegree += random(5) - 2;
          tuneDegree = std::clamp(tuneDegree, 4, 13);
        }
        int next = s + 1;
        while (next < kSteps && !Strikes(song.tune, next)) ++next;
        const float len = std::min(next - s, 8) * step * 0.92f;
        AudioSynth::AddTone(lead, at, {.frequency = AudioSynth::Note(ScaleNote(song, tuneDegree) + 12), .duration = len,
                                       .wave = song.lead, .volume = 0.45f, .attack = 0.005f, .release = 0.04f,
                                       .decay = song.leadDecay}, rate);
      }
    }
  }
  AudioSynth::HighPass(snare, 900, rate);
  AudioSynth::HighPass(hat, 5000, rate);
  AudioSynth::LowPass(bass, 900, rate);
  AudioSynth::LowPass(lead, 5000, rate);
  Samples mix(room, 0.0f);
  auto add = [&mix](const Samples& part, float gain) {
    for (size_t i = 0; i < part.size() && i < mix.size(); ++i) mix[i] += part[i] * gain;
  };
  add(kick, 0.8f);
  add(snare, 0.5f);
  add(hat, 0.35f);
  add(bass, 0.6f);
  add(pad, 0.8f);
  add(lead, 0.55f);
  AudioSynth::FoldLoop(mix, loopFrames);
  AudioSynth::Normalize(mix, 0.7f);
  return AudioSynth::Clip(song.name, std::move(mix), AudioBus::Music, rate);
}

}  // namespace

const std::vector<std::string>& MusicNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Song& s : kSongs) n.emplace_back(s.name);
    return n;
  }();
  return names;
}

void AddMusic() {
  for (const Song& song : kSongs) AudioClips::AddMaker(song.name, [&song] { return Render(song); });
}

}  // namespace eng::stock
