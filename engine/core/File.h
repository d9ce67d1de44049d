// Whole-file text read, write, existence, delete, rename and folder creation.
#pragma once

#include <optional>
#include <string>

namespace eng {

/// Why a read gave no text.
enum class ReadFailure { None, Missing, Directory, NotRegular, TooLarge, IoError };

class File {
 public:
  /// Largest file ReadAllText reads unless told otherwise.
  static constexpr size_t kMaxTextBytes = 64u << 20;

  /// The whole text of a regular file of at most `maxBytes`. Folders, pipes, devices and
  /// larger files are refused without blocking or reading them; `failure` says which case.
  static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr,
                                                size_t maxBytes = kMaxTextBytes, ReadFailure* failure = nullptr);
  /// Plain write; on failure returns false and the reason.
  static bool WriteAllText(const std::string& path, const std::string& text, std::string* error = nullptr);
  /// Writes a temporary file beside `path`, syncs it, renames it over `path` and syncs the
  /// folder, so a crash leaves either the old or the new file, never a torn one. The
  /// temporary file gets a name of its own and is created new, never through a link.
  static bool WriteAllTextAtomic(const std::string& path, const std::string& text,
                                 std::string* error = nullptr);
  static bool Exists(const std::string& path);
  static bool Delete(const std::string& path, std::string* error = nullptr);
  static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
  static bool CreateDirectories(const std::string& path, std::string* error = nullptr);
  static std::string Join(const std::string& folder, const std::string& name);
};

}  // namespace eng
