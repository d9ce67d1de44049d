// Registration of the engine core's types: Transform and the screen orientations.
#pragma once

namespace eng {
/// Part of RegisterEngineTypes; the headless harness calls it for its own scenes. Safe to call again.
void RegisterCoreTypes();
}
