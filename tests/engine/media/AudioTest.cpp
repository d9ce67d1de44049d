/*
 * Checks the audio layer by rendering its mix into memory and measuring the samples, with no ear
 * or sound card needed for the verdict. The fixture loads a scene with a looping hum on "Music"
 * and a quiet "FX" source that tests use for one-shots. Tests then alternate between stepping the
 * harness, which moves playback on in game time, and rendering a block whose peak or RMS shows
 * what would be heard. The final test needs no scene and inspects the stock clips' raw samples
 * directly.
 */
#include <cmath>
#include <vector>

#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSystem.h"
#include "tests/engine/media/MediaFixture.h"

namespace eng::test {
namespace {

// Renders one block and returns its largest absolute sample over both channels. The buffer is
// interleaved stereo, so 512 frames need 1024 floats.
float Peak(int frames = 512) {
  std::vector<float> out(2 * frames, 0.0f);
  AudioSystem::Render(out.data(), frames);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  return peak;
}

class Audio : public MediaTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it creates the scenes folder that LoadSceneText writes
    // into. If the load fails, the fatal assertion makes gtest skip the test body.
    MediaTest::SetUp();
    ASSERT_TRUE(LoadSceneText("Road", R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "engine_hum", "loop": true, "volume": 0.8}]},
        {"name": "FX", "components": [{"type": "AudioSource", "playOnAwake": false, "priority": 128}]}]})"))
        << LastLog();
    h.Step();
  }
  // The result of Find is dereferenced unchecked, so the name must be an object in the loaded
  // scene.
  AudioSource* Source(const std::string& name) { return h.Find(name)->GetComponent<AudioSource>(); }
};

TEST_F(Audio, ListenerPauseHoldsEverySoundAndResumesWhereItWas) {
  AudioSource* music = Source("Music");
  AudioSource* fx = Source("FX");
  ASSERT_TRUE(music->isPlaying()) << "plays on awake";
  fx->PlayOneShot("win", 0.7f);
  h.Step(12);
  EXPECT_GT(Peak(), 0.01f);
  // Read after Peak(), so the later comparison starts from the position that rendering left. The
  // 12 frames above are 0.2 s of play, hence the bound of 0.15.
  float before = music->time();
  EXPECT_GT(before, 0.15f);

  AudioListener::SetPause(true);
  h.Step(30);
  EXPECT_FLOAT_EQ(Peak(), 0) << "a paused listener hears nothing";
  EXPECT_FLOAT_EQ(music->time(), before) << "and nothing moves on";
  EXPECT_TRUE(music->isPlaying());
  // The two queries differ under a pause: isPlaying() stays true, while PlayingCount() leaves out
  // held voices.
  EXPECT_EQ(AudioSystem::PlayingCount("win"), 0);

  AudioListener::SetPause(false);
  h.Step(6);
  EXPECT_GT(music->time(), before);
  EXPECT_GT(Peak(), 0.01f);
  EXPECT_EQ(AudioSystem::PlayingCount("win"), 1) << "the one-shot resumes too";
  // With the 12 and 6 frames before it, this gives the one-shot 108 unpaused frames, or 1.8 s, to
  // finish.
  h.Step(90);
  EXPECT_EQ(AudioSystem::PlayingCount("win"), 0) << "a one-shot ends after its length";
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_TRUE(music->isPlaying()) << "a looping clip goes on";

  // What played, in order, for tests of game flows.
  auto played = AudioSystem::played();
  // Exactly two entries: finished sounds stay in the record, and resuming after the pause adds no
  // new ones.
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].clip, "engine_hum");
  EXPECT_TRUE(played[0].loop);
  EXPECT_EQ(played[1].clip, "win");
  EXPECT_EQ(played[1].source, "FX");
  EXPECT_TRUE(played[1].oneShot);
  EXPECT_FLOAT_EQ(played[1].volume, 0.7f);
}

TEST_F(Audio, StopMuteDisableAndBadClipsBehaveAsAPlayerExpects) {
  AudioSource* music = Source("Music");
  AudioSource* fx = Source("FX");
  music->mute = true;
  h.Step();
  EXPECT_FLOAT_EQ(Peak(), 0);
  EXPECT_TRUE(music->isPlaying()) << "a muted source plays on silently";

  fx->clip = "coin";
  fx->Play();
  fx->PlayOneShot("hit");
  fx->Stop();
  EXPECT_FALSE(fx->isPlaying()) << "stop ends the clip and the one-shots";

  music->SetEnabled(false);
  EXPECT_FALSE(music->isPlaying());
  music->Play();
  EXPECT_TRUE(h.LogContains("Can not play a disabled audio source ('Music')"));
  EXPECT_FALSE(music->isPlaying());

  fx->PlayOneShot("no_such_sound");
  EXPECT_TRUE(h.LogContains("has no clip named 'no_such_sound'"));
  // The failed "no_such_sound" call left a message, so the log must be emptied before checking
  // that an empty reference adds none.
  h.ClearLog();
  fx->PlayOneShot(AudioClipRef{});
  EXPECT_TRUE(h.log().empty()) << "an empty clip field is skipped quietly";

  // Less important sounds beyond the voice limit are not heard.
  for (int i = 0; i < AudioSystem::kMaxAudibleVoices; ++i) fx->PlayOneShot("beep");
  // A lower number is more important. The beeps began at 128 from the scene and the source is now
  // at 0; either value outranks the horn's 256, so the beeps keep all the audible voices.
  fx->priority = 0;
  GameObject* urgent = GameObject::Create("Urgent");
  auto* src = urgent->AddComponent<AudioSource>();
  src->priority = 256;
  src->PlayOneShot("horn");
  h.Step();
  int audibleHorns = 0;
  for (const AudioVoiceInfo& v : AudioSystem::voices())
    if (v.clip == "horn" && v.audible) ++audibleHorns;
  EXPECT_EQ(audibleHorns, 0);

  // A scene file naming an unknown clip does not load.
  EXPECT_FALSE(LoadSceneText("Bad", R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "kazoo"}]}]})"));
  EXPECT_NE(LastLog().find("unknown audio clip 'kazoo'"), std::string::npos) << LastLog();
}

TEST_F(Audio, ALibraryClipIsMadeWhenFirstPlayedAndOnlyOnce) {
  int made = 0;
  // The maker holds a reference to the local counter, so it must run while this test is still
  // active; the first PlayOneShot sees to that.
  AudioClips::AddMaker("test_tone", [&made] {
    ++made;
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(4410, 0.25f);
    return clip;
  });
  AudioClipRef ref("test_tone");
  EXPECT_TRUE(ref) << "a known name, not made yet";
  EXPECT_EQ(made, 0);
  AudioSource* fx = Source("FX");
  fx->PlayOneShot(ref);
  EXPECT_EQ(made, 1);
  // The maker never sets a name, so the library must fill it in from the registered key.
  EXPECT_EQ(AudioClips::Find("test_tone")->name, "test_tone");
  fx->PlayOneShot("test_tone");
  EXPECT_EQ(AudioClipRef("test_tone"), ref);
  EXPECT_EQ(made, 1);
  EXPECT_GT(Peak(), 0.1f) << "and it sounds";
}

// Root mean square over all samples, both channels together: {0.3, -0.3} gives 0.3. An empty
// buffer returns 0 rather than dividing by zero.
float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

std::vector<float> Mix(int frames) {
  std::vector<float> out(2 * frames, 0.0f);
  AudioSystem::Render(out.data(), frames);
  return out;
}

TEST_F(Audio, TheEngineSitsUnderTheEffectsAndNothingClips) {
  // Fixing the rate turns frame counts into times: 24000 frames are 0.5 s and 4800 are 0.1 s.
  AudioSystem::SetOutputSampleRate(48000);
  const float engine = Rms(Mix(24000));  // the fixture's engine hum alone, at 0.8
  ASSERT_GT(engine, 0.01f);
  Source("FX")->volume = 0.8f;
  Source("FX")->PlayOneShot("hit");
  const float withHit = Rms(Mix(4800));
  // Powers of unrelated sounds add, so a ratio of 2.5 means the hit alone is about 2.3 times the
  // engine's level (the root of 6.25 - 1).
  EXPECT_GT(withHit, 2.5f * engine) << "a hit stands well above the engine note at the same volume";

  // Forty loud sounds at once and the music: the limiter holds the mix under full scale.
  GameObject* band = GameObject::Create("Band");
  auto* music = band->AddComponent<AudioSource>();
  music->clip = "music_formula";
  music->loop = true;
  music->Play();
  for (int i = 0; i < 40; ++i) Source("FX")->PlayOneShot(i % 2 ? "hit" : "win");
  std::vector<float> loud = Mix(24000);
  float peak = 0;
  for (float v : loud) peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, AudioSystem::kCeiling + 1e-5f);
  // The lower bound matters too: a limiter that crushed the mix to near silence would pass the
  // ceiling check.
  EXPECT_GT(peak, 0.8f * AudioSystem::kCeiling) << "and it is still loud";

  // The player's levels: the music and the sound volumes are set apart.
  Source("FX")->Stop();
  AudioSystem::SetBusVolume(AudioBus::Engine, 0);
  AudioSystem::SetBusVolume(AudioBus::Effects, 0);
  Mix(48000);  // the hits ring out and the limiter lets go
  const float musicAlone = Rms(Mix(24000));
  EXPECT_GT(musicAlone, 0.01f) << "the engine and effects off leave the music";
  AudioSystem::SetBusVolume(AudioBus::Music, 0.5f);
  // The two windows cover different stretches of the tune, so their levels differ slightly even at
  // equal volume; a ratio from 0.35 to 0.65 is accepted.
  EXPECT_NEAR(Rms(Mix(24000)) / musicAlone, 0.5f, 0.15f);
  AudioSystem::SetBusVolume(AudioBus::Music, 0);
  EXPECT_FLOAT_EQ(Peak(), 0);
}

TEST_F(Audio, ACaptureGetsEachFramesSoundTheSameOnEveryRun) {
  AudioSystem::SetOutputSampleRate(48000);
  auto capture = [&](int frames) {
    std::vector<float> got;
    // The callback's count is in stereo frames, so 2 * n floats are copied.
    AudioSystem::SetCapture([&](const float* stereo, int n) { got.insert(got.end(), stereo, stereo + 2 * n); });
    Source("FX")->PlayOneShot("coin");
    h.Step(frames);
    // The callback refers to the local vector, so it must be removed before this lambda returns.
    AudioSystem::SetCapture({});
    return got;
  };
  std::vector<float> first = capture(30);
  EXPECT_EQ(first.size(), 2u * 30 * 800) << "800 frames at 48 kHz for each frame of 1/60 s";
  EXPECT_GT(Rms(first), 0.01f);
  // Without a capture, frames mix nothing (headless runs pay no mixing).
  const float before = Source("Music")->time();
  h.Step(6);
  EXPECT_NEAR(Source("Music")->time() - before, 0.1f, 0.01f) << "playback still moves on";
  // The same sounds from the same start make the same samples.
  auto replay = [&] {
    // Both compared runs begin with this reset. The first capture is not compared with them,
    // because its music had already been playing since set-up.
    AudioSystem::Reset();
    Source("Music")->Play();
    return capture(30);
  };
  // The vectors are compared sample for sample with no tolerance, so any randomness or leftover
  // state in the mixer shows up.
  EXPECT_EQ(replay(), replay());
}

TEST(AudioClips, StockSoundsAreMadeAndLoopsJoinSmoothly) {
  // This test has no fixture to register the engine types, so it does so itself.
  RegisterEngineTypes();
  std::vector<std::string> names = {"beep", "click", "chime", "coin", "win", "fail", "hit", "skid", "horn",
                                    "countdown", "park", "engine_hum", "crowd", "fuel", "splash", "low_fuel"};
  const std::vector<std::string>& music = AudioClips::MusicClips();
  EXPECT_EQ(music.size(), 8u) << "the menus' loop and one for each of the seven modes";
  names.insert(names.end(), music.begin(), music.end());
  for (const std::string& name : names) {
    auto clip = AudioClips::Find(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 0.02f) << name;
    float peak = 0;
    for (float s : clip->samples) {
      // Checked before the peak, since std::max(peak, NaN) returns peak and would hide a bad
      // sample.
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.05f) << name << " is audible";
    EXPECT_LE(peak, 1.0f) << name;
  }
  for (const std::string& name : music) {
    // The reference outlives the value Find returns, so it relies on the library keeping the clip.
    const AudioClip& clip = *AudioClips::Find(name);
    EXPECT_EQ(clip.bus, AudioBus::Music) << name;
    EXPECT_GT(clip.length(), 12.0f) << name << ": eight bars, not a jingle";
  }
  std::vector<std::string> loops = {"engine_hum", "crowd", "skid"};
  loops.insert(loops.end(), music.begin(), music.end());
  for (const std::string& loop : loops) {
    // The jump from the last sample back to the first is no bigger than any step inside.
    const std::vector<float>& s = AudioClips::Find(loop)->samples;
    float widest = 0;
    // For samples 0, 0.3, 0.1 the widest step is 0.3 and the seam from 0.1 back to 0 is only 0.1,
    // so the loop passes.
    for (size_t i = 1; i < s.size(); ++i) widest = std::max(widest, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), widest + 1e-3f) << loop << " joins without a click";
  }
}

}  // namespace
}  // namespace eng::test
