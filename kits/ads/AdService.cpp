/*
 * Owns the one installed ad service: Install destroys the service it replaces, and after Remove,
 * Instance returns null until the next Install.
 */
#include "kits/ads/IAdService.h"

namespace kits {
namespace {
std::unique_ptr<IAdService>& Slot() {
  static std::unique_ptr<IAdService> service;
  return service;
}
}  // namespace

IAdService* AdService::Instance() { return Slot().get(); }

IAdService* AdService::Install(std::unique_ptr<IAdService> service) {
  Slot() = std::move(service);
  return Slot().get();
}

void AdService::Remove() { Slot().reset(); }

}  // namespace kits
