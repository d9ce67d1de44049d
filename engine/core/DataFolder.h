// The data folder a run owns: made if missing, checked to be a writable folder, and locked
// (the folder itself, so no file removed from it frees the lock) so that a second running copy
// of the game cannot write to the same save file.
#pragma once

#include <memory>
#include <string>

namespace eng {

class DataFolder {
 public:
  /// Claims `path` for this process until the returned object is gone. On failure returns
  /// null and, in `error`, the reason (not a folder, cannot be made, in use by another copy).
  /// `anchor`, when given, is a folder that must already exist above `path`. Writes
  /// nothing unless the folder can be used. Once it holds the lock it removes the temporary
  /// files an interrupted save left ("NAME.tmp-" and 16 hex digits): no other copy can be
  /// writing them.
  static std::unique_ptr<DataFolder> Claim(const std::string& path, const std::string& anchor, std::string& error);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::string& path() const { return path_; }
  /// Whether `name` is one of the temporary files a save writes before its rename.
  static bool IsTemporaryName(const std::string& name);

 private:
  DataFolder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_ = -1;
};

}  // namespace eng
