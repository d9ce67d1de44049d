/*
 * Rewrites the counter text from the shared GameManager in every update, so changes need no
 * notification.
 */
#include "game/missions/HitCounts.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {

void HitCounts::Update() {
  if (eng::Text* t = texts.Get()) t->text = std::to_string(GameManager::Instance().Chance);
}

void HitCounts::Reflect(eng::TypeBuilder<HitCounts>& t) {
  t.Field("texts", &HitCounts::texts);
}

}  // namespace game
