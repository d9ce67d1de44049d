// The kits layer's one registration entry: the types and engine modules of every kit.
#pragma once

namespace kits {
/// Called after eng::RegisterEngineTypes and before game::RegisterGameTypes, by the app,
/// the test fixtures and the benchmarks. Safe to call again.
void RegisterKitTypes();
}  // namespace kits
