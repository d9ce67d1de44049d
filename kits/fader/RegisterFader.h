// Registration of the screen fader: their scene-file names.
#pragma once

namespace kits {
/// Part of RegisterKitTypes. Safe to call again.
void RegisterFaderTypes();
}  // namespace kits
