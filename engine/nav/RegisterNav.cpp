/*
 * Ties each navigation type to the name under which scene data refers to it.
 */
#include "engine/nav/RegisterNav.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace eng {

void RegisterNavTypes() {
  RegisterRecord<NavRect>("NavRect");
  RegisterComponent<NavMeshSurface>("NavMeshSurface");
  RegisterComponent<NavMeshAgent>("NavMeshAgent");
}

}  // namespace eng
