// Registration of the animal's controller, its gait and its camera: their scene-file names.
#pragma once

namespace kits {
/// Part of RegisterKitTypes. Safe to call again.
void RegisterCharacterTypes();
}  // namespace kits
