// Addresses of the app-store pages the menus open: a game by its package id, and the
// studio's developer page.
#pragma once

#include <string>

namespace game {

/// The store page of the game with this package id.
std::string StorePage(const std::string& bundleId);
/// The store page listing every game of the developer account.
std::string DeveloperPage(const std::string& developer);

}  // namespace game
