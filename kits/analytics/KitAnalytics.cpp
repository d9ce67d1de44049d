/*
 * The body is empty, so when it is called makes no difference.
 */
#include "kits/analytics/KitAnalytics.h"

namespace kits {
void RegisterKitAnalyticsTypes() {}
}  // namespace kits
