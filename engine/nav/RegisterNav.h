// Registers the navigation types for scene files: NavRect, NavMeshSurface, NavMeshAgent.
#pragma once

namespace eng {
/// Part of RegisterEngineTypes. Safe to call again.
void RegisterNavTypes();
}
