// Registration of the corner map and its items: their scene-file names.
#pragma once

namespace kits {
/// Part of RegisterKitTypes. Safe to call again.
void RegisterMiniMapTypes();
}  // namespace kits
