// Registration of the aeroplane's controller, its propeller and its camera: their scene-file names.
#pragma once

namespace kits {
/// Part of RegisterKitTypes. Safe to call again.
void RegisterFlightTypes();
}  // namespace kits
