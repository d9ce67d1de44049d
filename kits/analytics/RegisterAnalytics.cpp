/*
 * An empty registration hook: calling it registers nothing and changes no state.
 */
#include "kits/analytics/RegisterAnalytics.h"

namespace kits {
void RegisterAnalyticsTypes() {}
}  // namespace kits
