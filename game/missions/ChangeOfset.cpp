/*
 * Finds the renderer on its own object at start, then derives the offset from total game time
 * rather than adding to it, so the scroll speed does not depend on frame rate.
 */
#include "game/missions/ChangeOfset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/Renderer.h"

namespace game {

void ChangeOfset::Start() { rend = GetComponent<eng::Renderer>(); }

void ChangeOfset::Update() {
  if (eng::Renderer* r = rend.Get()) r->material().SetTextureOffset("_MainTex", {eng::Time::time() * scrollSpeed, 0});
}

void ChangeOfset::Reflect(eng::TypeBuilder<ChangeOfset>& t) {
  t.Field("scrollSpeed", &ChangeOfset::scrollSpeed)
      .Field("rend", &ChangeOfset::rend);
}

}  // namespace game
