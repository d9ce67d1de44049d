// A level's sound as a player would hear it, written to a file the way --audio-out does:
// real levels played by their scripts on the virtual clock with the mix captured into a WAV
// file, which is then read back. The moments of the level's events come from the game
// (coins picked up, hurdle hits counted, the can's refill, the result panels), and the file
// must have a burst of sound at each, at a sensible loudness, with no sample at full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "MissionFixture.h"
#include "engine/core/Time.h"
#include "engine/media/AudioFile.h"
#include "engine/media/AudioSystem.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace missiontest {
namespace {

constexpr int kRate = 48000;
constexpr int kFrameSamples = kRate / 60;

/// Watches the game for the moments a player should hear something.
class SoundMoments : public eng::Component {
 public:
  struct Moment {
    std::string what;
    int frame;
  };
  std::vector<Moment> moments;

  void Update() override {
    game::GameManager& gm = game::GameManager::Instance();
    const int frame = eng::Time::frameCount();
    // The win's jingle comes with the complete panel; the loss' at the moment it is lost.
    eng::GameObject* complete = eng::GameObject::Find("GameController/Canvas/LevelComplete");
    const bool won = complete && complete->activeInHierarchy();
    const bool lost = gm.GameStatus == "Loose";
    // The count-down ticks with the clock through a timed level's last seconds.
    eng::GameObject* countdown = eng::GameObject::Find("GameController/SFXController/CountDown");
    eng::GameObject* timer = eng::GameObject::Find("GameController/Canvas/HUD/Timer");
    const std::string time = timer && timer->GetComponent<eng::Text>() ? timer->GetComponent<eng::Text>()->text : "";
    if (started_ && countdown && countdown->activeInHierarchy() && time != time_) moments.push_back({"tick", frame});
    time_ = time;
    if (started_) {
      if (gm.Chance < chance_) moments.push_back({"hit", frame});
      if (gm.PetrolFilling && !filling_) moments.push_back({"fuel", frame});
      if (won && !won_) moments.push_back({"win", frame});
      if (lost && !lost_) moments.push_back({"loss", frame});
    }
    started_ = true;
    chance_ = gm.Chance;
    filling_ = gm.PetrolFilling;
    won_ = won;
    lost_ = lost;
  }

 private:
  bool started_ = false, filling_ = false, won_ = false, lost_ = false;
  int chance_ = 0;
  std::string time_;
};

struct SoundCase {
  const char* name;
  int mode, level;
  const char* script;      // under assets/scripts/missions/
  const char* level_object;
  std::vector<std::string> events;  // kinds of moment that must be heard at least once
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class LevelSound : public GameScenes, public ::testing::WithParamInterface<SoundCase> {};

/// Root mean square of the left and right samples in [from, to) (frames, clamped).
double Rms(const eng::WavData& wav, long from, long to) {
  from = std::max(0L, from);
  to = std::min(static_cast<long>(wav.frames()), to);
  if (to <= from) return 0;
  double sum = 0;
  for (long i = from * 2; i < to * 2; ++i) sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
  return std::sqrt(sum / static_cast<double>((to - from) * 2)) / 32768.0;
}

TEST_P(LevelSound, EveryEventIsHeardInTheWrittenMixWhichNeverClips) {
  const SoundCase& c = GetParam();
  RecordOpen(c.mode, c.level);
  ASSERT_TRUE(h.LoadScene("GamePlay"));
  h.Step(1);
  eng::GameObject* level = h.Find(std::string("Levels/") + c.level_object);
  ASSERT_TRUE(level);
  auto* coins = level->AddComponent<CoinPickups>();
  auto* moments = level->AddComponent<SoundMoments>();

  const std::string path = h.dataDir() + "/level.wav";
  std::string error;
  auto writer = eng::WavWriter::Open(path, kRate, 2, error);
  ASSERT_TRUE(writer) << error;
  eng::AudioSystem::SetOutputSampleRate(kRate);
  eng::AudioSystem::SetCapture([&](const float* stereo, int frames) { writer->Write(stereo, frames); });
  const int firstFrame = eng::Time::frameCount() + 1;  // the first frame whose sound is captured
  const int steppedBefore = h.frame();
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(MissionScriptPath(c.script));
  h.Step(30);  // the jingle after the panel
  eng::AudioSystem::SetCapture({});
  ASSERT_TRUE(writer->Close(error)) << error;
  ASSERT_TRUE(r.ok) << r.message;

  eng::WavData wav;
  ASSERT_TRUE(eng::ReadWav(path, wav, error)) << error;
  EXPECT_EQ(wav.sampleRate, kRate);
  ASSERT_EQ(wav.channels, 2);
  EXPECT_NEAR(wav.frames(), (h.frame() - steppedBefore) * kFrameSamples, 2) << "one frame's sound per frame";

  // No clipping: the limiter holds every sample under full scale.
  int peak = 0;
  for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LT(peak, 32767);
  EXPECT_LE(peak, static_cast<int>(eng::AudioSystem::kCeiling * 32767) + 1);

  // A sensible loudness while the level plays: music, the engine and the effects.
  std::vector<SoundMoments::Moment> all = moments->moments;
  for (int f : coins->frames) all.push_back({"coin", f});
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  ASSERT_FALSE(all.empty());
  const int endFrame = all.back().frame;
  EXPECT_TRUE(all.back().what == "win" || all.back().what == "loss") << "the level ends on " << all.back().what;
  const double levelRms = Rms(wav, 0, static_cast<long>(endFrame - firstFrame) * kFrameSamples);
  EXPECT_GT(levelRms, 0.05) << "the level is hardly heard";
  EXPECT_LT(levelRms, 0.3) << "the level is too loud";

  // Each event: the eighth of a second from it is clearly louder than the quarter second
  // before it. An event within half a second of the one before it is heard over that one's
  // sound, so it is not measured on its own.
  std::set<std::string> heard;
  int previous = -1000;
  for (const auto& m : all) {
    const bool apart = m.frame - previous > 30;
    previous = m.frame;
    if (!apart) continue;
    const long at = static_cast<long>(m.frame - firstFrame) * kFrameSamples;
    const double before = Rms(wav, at - kRate / 3, at - kRate / 12);
    const double after = Rms(wav, at - kFrameSamples, at + kRate / 8);
    EXPECT_GT(after, 1.4 * before) << m.what << " at frame " << m.frame << " is not heard over what plays: "
                                   << after << " after it, " << before << " before";
    heard.insert(m.what);
  }
  for (const std::string& e : c.events) EXPECT_TRUE(heard.count(e)) << "no " << e << " heard in " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelSound,
    ::testing::Values(
        SoundCase{"Road3CoinsAndWin", 1, 3, "Vehicles03", "Vehicles03", {"coin", "win"}},
        SoundCase{"Road2FuelHitsAndLoss", 1, 2, "hazards/ThirdHurdleHit", "Vehicles02", {"fuel", "hit", "loss"}},
        SoundCase{"Road3CountdownAndTimeUp", 1, 3, "hazards/TimeRunsOut", "Vehicles03", {"tick", "loss"}}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace missiontest
