/*
 * Sets up the main camera once at start, as an orthographic view centred on the area and shifted
 * to allow for the reserved bands. The size is the larger of what the area's height and width
 * need, so both fit.
 */
#include "game/parkingjam/LevelCameraFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Camera.h"

namespace game {

void LevelCameraFit::Start() {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  eng::Transform& t = cam->transform();
  // Looking straight down with the screen's top towards +Z.
  t.SetRotation(eng::Quat::Euler(90, 0, 0));
  cam->SetOrthographic(true);
  float aspect = std::max(0.1f, cam->aspect());
  // Holding each band to 0.45 keeps the divisor 1 - top - bottom at 0.1 or more.
  const float top = std::clamp(topReserve, 0.0f, 0.45f), bottom = std::clamp(bottomReserve, 0.0f, 0.45f);
  float halfHeight = (maxZ - minZ) / 2;
  float halfWidth = (maxX - minX) / 2;
  // For a 100 by 100 area, aspect 0.5 and bands 0.1 and 0.08, the height needs 50 / 0.82, about
  // 61, and the width 50 / 0.5 = 100. The size is then 100, and the camera shifts 2 units towards
  // +Z, which lowers the area on screen.
  float size = std::max(halfHeight / (1 - top - bottom), halfWidth / aspect);
  // The area sits in the part of the screen between the reserved bands.
  t.SetPosition({(minX + maxX) / 2, height, (minZ + maxZ) / 2 + size * (top - bottom)});
  cam->SetOrthographicSize(size);
}

void LevelCameraFit::Reflect(eng::TypeBuilder<LevelCameraFit>& t) {
  t.Field("minX", &LevelCameraFit::minX)
      .Field("maxX", &LevelCameraFit::maxX)
      .Field("minZ", &LevelCameraFit::minZ)
      .Field("maxZ", &LevelCameraFit::maxZ)
      .Field("height", &LevelCameraFit::height)
      .Field("topReserve", &LevelCameraFit::topReserve)
      .Field("bottomReserve", &LevelCameraFit::bottomReserve);
}

}  // namespace game
