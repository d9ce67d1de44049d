/*
 * Shows the remaining chances and animates a counted hit. Hit starts the pulse and switches the
 * warning, while Update reads Chance anew each frame and turns pulse_ into scale and colour. The
 * first Update also looks for hurdles in the level.
 */
#include "game/missions/HitCounts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FieldRange.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/missions/Hurdles.h"
#include "game/missions/KVR_GameController.h"

namespace game {

namespace {
const eng::Color kCalm{1.0f, 0.79f, 0.16f, 1};   // the counter's gold
const eng::Color kFlash{1.0f, 0.23f, 0.19f, 1};  // red while it pulses
}  // namespace

void HitCounts::Hit(int chanceLeft) {
  pulse_ = pulseSeconds;
  if (chanceLeft == 0 && warning) {
    warning->SetActive(true);
    if (auto* beep = warning->GetComponent<eng::AudioSource>()) beep->Play();
  }
  if (chanceLeft < 0 && warning) warning->SetActive(false);  // lost: the failed panel says why
}

void HitCounts::CheckLevelHasHurdles() {
  // Set before the lookups, so the check is not repeated when no controller or level is found; the
  // counter then stays visible.
  checked_ = true;
  KVR_GameController* c = KVR_GameController::instance.Get();
  Level_Data* level = c ? c->CurrentLevelData() : nullptr;
  if (!level || !level->LevelObject) return;
  if (level->LevelObject->GetComponentsInChildren<Hurdles>(true).empty()) gameObject().SetActive(false);
}

void HitCounts::Update() {
  if (!checked_) CheckLevelHasHurdles();
  if (!gameObject().activeSelf()) return;
  eng::Text* t = texts.Get();
  if (t) t->text = std::to_string(GameManager::Instance().Chance);
  float scale = 1;
  if (pulse_ > 0) {
    pulse_ = std::max(0.0f, pulse_ - eng::Time::unscaledDeltaTime());
    // Runs from 0 to 1 as the pulse drains; the lower bound prevents a division by zero.
    const float phase = 1.0f - pulse_ / std::max(0.01f, pulseSeconds);
    // Three half waves that fade out: at phase 1/6 the scale is 1.25, at 1/2 it is 0.85.
    scale = 1.0f + 0.3f * std::sin(phase * 3 * 3.14159265f) * (1.0f - phase);
    // Six equal slices alternate between red and gold, red first.
    if (t) t->color = std::fmod(phase * 6, 2.0f) < 1.0f ? kFlash : kCalm;
  } else if (t) {
    // At rest the number stays red while no hit is left.
    t->color = GameManager::Instance().Chance == 0 ? kFlash : kCalm;
  }
  transform().SetLocalScale({scale, scale, 1});
}

void HitCounts::Reflect(eng::TypeBuilder<HitCounts>& t) {
  t.Field("texts", &HitCounts::texts)
      .Field("warning", &HitCounts::warning)
      .Field("pulseSeconds", &HitCounts::pulseSeconds, eng::AboveAndUpTo(0.0f, 10.0f));
}

}  // namespace game
