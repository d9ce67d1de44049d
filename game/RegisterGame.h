// The game layer's one registration entry: the types, engine modules and live instances of
// every game folder.
#pragma once

namespace game {
/// Called after eng::RegisterEngineTypes and kits::RegisterKitTypes, by the app, the test
/// fixtures and the benchmarks. Safe to call again.
void RegisterGameTypes();
}  // namespace game
