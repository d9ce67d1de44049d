#include "kits/vehicles/RegisterVehicles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsModule.h"
#include "kits/vehicles/FollowCamera.h"

namespace kits {

void RegisterKitVehiclesTypes() {
  eng::RegisterPhysics();
  eng::RegisterComponent<FollowCamera>("FollowCamera")
      .Field("distance", &FollowCamera::distance)
      .Field("height", &FollowCamera::height)
      .Field("pivotHeight", &FollowCamera::pivotHeight)
      .Field("lookAhead", &FollowCamera::lookAhead)
      .Field("speedDistance", &FollowCamera::speedDistance)
      .Field("turnSharpness", &FollowCamera::turnSharpness)
      .Field("wallPadding", &FollowCamera::wallPadding)
      .Field("minDistance", &FollowCamera::minDistance);
}

}  // namespace kits
