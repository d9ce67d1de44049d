// Registration of the coin flight: their scene-file names.
#pragma once

namespace kits {
/// Part of RegisterKitTypes. Safe to call again.
void RegisterCollectTypes();
}  // namespace kits
