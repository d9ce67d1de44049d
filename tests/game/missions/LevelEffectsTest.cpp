// The effects of real levels played by their scripts in a run that draws them: a sparkle at
// each coin, sparks at a hurdle hit, a splash (and its sound) at water, confetti at the win,
// the car's exhaust; every burst removes itself once its particles are gone, and the low
// graphics preset makes none of them.
#include <gtest/gtest.h>

#include <algorithm>

#include "MissionFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Graphics.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSystem.h"
#include "engine/media/ParticleSystem.h"
#include "engine/testing/ScriptRunner.h"
#include "game/core/GameManager.h"
#include "kits/vehicles/CarKit.h"
#include "kits/vehicles/CarController.h"
#include "kits/vehicles/SkidEffects.h"

namespace missiontest {
namespace {

/// Counts, each frame, the bursts in the scene and the particles they fly.
class BurstWatch : public eng::Component {
 public:
  int mostBursts = 0, mostParticles = 0, framesWithBursts = 0, exhaustParticles = 0;
  std::vector<int> coinFrames, burstStarts;

  void Update() override {
    int bursts = 0, particles = 0;
    for (eng::ParticleSystem* ps : eng::ParticleSystem::All()) {
      eng::Transform* parent = ps->transform().parent();
      if (parent && parent->gameObject().name() == "Burst") {
        particles += ps->particleCount();
        if (ps->transform().GetSiblingIndex() == 0) {
          ++bursts;
          eng::GameObject* root = &parent->gameObject();
          if (std::none_of(seen_.begin(), seen_.end(), [&](const auto& r) { return r.Get() == root; })) {
            seen_.emplace_back(root);
            burstStarts.push_back(eng::Time::frameCount());
          }
        }
      }
      if (ps->gameObject().name() == "Exhaust") exhaustParticles = std::max(exhaustParticles, ps->particleCount());
    }
    mostBursts = std::max(mostBursts, bursts);
    mostParticles = std::max(mostParticles, particles);
    if (bursts > 0) ++framesWithBursts;
  }

 private:
  std::vector<eng::Ref<eng::GameObject>> seen_;  // bursts counted (a removed one matches none)
};

struct EffectsCase {
  const char* name;
  int mode, level;
  const char* script;
  const char* levelObject;
  eng::GraphicsPreset preset;
  bool splash = false;  // the level ends in water
};
void PrintTo(const EffectsCase& c, std::ostream* os) { *os << c.name; }

class LevelEffects : public GameScenes, public ::testing::WithParamInterface<EffectsCase> {
 protected:
  ~LevelEffects() override {
    eng::Application::SetEffectsSimulated(false);
    eng::Graphics::SetRunPreset(std::nullopt);
  }
};

TEST_P(LevelEffects, EventsBurstWhereEffectsAreDrawnAndTheBurstsClearAway) {
  const EffectsCase& c = GetParam();
  eng::Application::SetEffectsSimulated(true);
  eng::Graphics::SetRunPreset(c.preset);
  const bool drawn = eng::Graphics::settings().effects;
  RecordOpen(c.mode, c.level);
  ASSERT_TRUE(h.LoadScene("GamePlay"));
  h.Step(1);
  eng::GameObject* level = h.Find(std::string("Levels/") + c.levelObject);
  ASSERT_TRUE(level);
  auto* coins = level->AddComponent<CoinPickups>();
  auto* watch = level->AddComponent<BurstWatch>();
  eng::AudioSystem::ClearRecord();
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(MissionScriptPath(c.script));
  ASSERT_TRUE(r.ok) << r.message;
  h.RunSeconds(4);  // the last burst (the win's confetti) has cleared away
  int splashes = 0;
  for (const auto& p : eng::AudioSystem::played()) splashes += p.clip == "splash";

  if (!drawn) {
    EXPECT_EQ(watch->mostBursts, 0) << "the low preset drops the effects";
    EXPECT_EQ(watch->exhaustParticles, 0);
    return;
  }
  EXPECT_GT(watch->exhaustParticles, 3) << "the car's exhaust puffs";
  ASSERT_FALSE(watch->burstStarts.empty());
  // Each coin picked up sparkles in the same frame or the next.
  for (int f : coins->frames) {
    bool burst = false;
    for (int b : watch->burstStarts) burst = burst || (b >= f && b <= f + 1);
    EXPECT_TRUE(burst) << "no sparkle at the coin of frame " << f;
  }
  if (c.splash) EXPECT_EQ(splashes, 1) << "the water splashes once";
  EXPECT_GT(watch->mostParticles, 20);
  EXPECT_EQ(eng::GameObject::Find("Burst"), nullptr) << "every burst removed itself";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelEffects,
    ::testing::Values(EffectsCase{"Road3High", 1, 3, "Vehicles03", "Vehicles03", eng::GraphicsPreset::High},
                      EffectsCase{"Road3Low", 1, 3, "Vehicles03", "Vehicles03", eng::GraphicsPreset::Low},
                      EffectsCase{"HarbourWaterMedium", 1, 6, "hazards/HarbourWater", "Vehicles06",
                                  eng::GraphicsPreset::Medium, true},
                      EffectsCase{"HurdlesHigh", 1, 2, "hazards/ThirdHurdleHit", "Vehicles02", eng::GraphicsPreset::High}),
    [](const ::testing::TestParamInfo<EffectsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace missiontest
