// Registration of the physics layer: component types for scene files, the per-engine
// physics worlds with their frame hooks, and the screen-point provider for scripted taps.
#pragma once

namespace eng {
/// Part of RegisterEngineTypes. Safe to call again.
void RegisterPhysicsTypes();
}  // namespace eng
