// Registration of the analytics kit (it has no types for files yet).
#pragma once

namespace kits {
/// Part of RegisterKitTypes.
void RegisterAnalyticsTypes();
}  // namespace kits
