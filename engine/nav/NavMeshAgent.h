// A navigating object's route holder: the last route computed for it, and which areas it
// may use.
#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

namespace eng {

class NavMeshAgent final : public Component {
 public:
  static void Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("areaMask", &NavMeshAgent::areaMask);
  }
  /// Areas the agent may walk (all by default).
  int areaMask = NavMesh::AllAreas;
  /// The last route computed into this agent.
  NavMeshPath path;

  /// Computes the route from the object's position to `target` on the current surface into
  /// `out`; false (and an invalid path) without a surface or a way there.
  bool CalculatePath(Vec3 target, NavMeshPath& out) const;
};

}  // namespace eng
