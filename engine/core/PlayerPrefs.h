// Integer preferences kept in the data folder ("prefs.json").
#pragma once

#include <string>

namespace eng {

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Forget the cached values (the data folder changed).
  static void Reload();
};

}  // namespace eng
