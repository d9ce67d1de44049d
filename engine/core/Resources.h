// Text assets under the assets' resources folder, loaded by path without extension.
#pragma once

#include <optional>
#include <string>

namespace eng {

class Resources {
 public:
  static std::optional<std::string> LoadText(const std::string& path);
};

}  // namespace eng
