/*
 * Joins store addresses from a fixed base; the argument goes in unescaped, so it must already suit
 * a URL query.
 */
#include "game/core/StoreLinks.h"

namespace game {

namespace {
constexpr const char* kStore = "https://store.pebbleroad.example/apps/";
}

std::string StorePage(const std::string& bundleId) { return std::string(kStore) + "details?id=" + bundleId; }
std::string DeveloperPage(const std::string& developer) { return std::string(kStore) + "developer?id=" + developer; }

}  // namespace game
