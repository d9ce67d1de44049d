/*
 * Loads the 2D car scene on contact with "Land", after checking that the build holds it; if not, a
 * warning is logged and nothing loads.
 */
#include "game/missions/check_Dropping.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"

namespace game {

void check_Dropping::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag("Land")) return;
  if (eng::SceneManager::BuildIndexOf("Car2dGame") < 0) {
    eng::Debug::LogWarning("check_Dropping: the scene 'Car2dGame' is not in this build");
    return;
  }
  eng::SceneManager::LoadScene("Car2dGame");
}

}  // namespace game
