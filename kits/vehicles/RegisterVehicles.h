// Registration of the vehicle kits: component types for scene files and the kit's default
// input bindings. Call once before creating an engine (the app, tests and benchmarks alike).
#pragma once

namespace kits {
void RegisterKitVehiclesTypes();
}
