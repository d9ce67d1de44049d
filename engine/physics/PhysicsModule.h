// Registration of the physics layer: component types for scene files, the per-engine
// physics worlds with their frame hooks, and the screen-point provider for scripted taps.
#pragma once

namespace eng {

/// Call once before creating an engine (tests: before the Harness). Safe to call again.
void RegisterPhysics();

}  // namespace eng
