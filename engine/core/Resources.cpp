/*
 * Tries a path as written, then with .xml, .txt and .json, and reads the first that is a regular
 * file.
 */
#include "engine/core/Resources.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/File.h"

namespace eng {

std::optional<std::string> Resources::LoadText(const std::string& path) {
  std::string base = File::Join(File::Join(Application::assetsPath(), "resources"), path);
  for (const char* ext : {"", ".xml", ".txt", ".json"}) {
    std::string p = base + ext;
    // Makes a failed check count as absent, without throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return File::ReadAllText(p);
  }
  return std::nullopt;
}

}  // namespace eng
