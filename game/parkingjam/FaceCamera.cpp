/*
 * Copies the main camera's rotation to its object in LateUpdate; without a main camera the object
 * keeps its own rotation.
 */
#include "game/parkingjam/FaceCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Camera.h"

namespace game {

void FaceCamera::LateUpdate() {
  if (eng::Camera* cam = eng::Camera::main()) transform().SetRotation(cam->transform().rotation());
}

void FaceCamera::Reflect(eng::TypeBuilder<FaceCamera>&) {}

}  // namespace game
