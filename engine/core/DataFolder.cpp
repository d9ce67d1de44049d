/*
 * Turns a path into a folder held by this process through an exclusive flock on the folder's own
 * descriptor. Claim checks the path step by step, and the first failure sets the reason and
 * returns null. Only after the lock is held are leftovers swept and the object built, which keeps
 * the descriptor open until its destructor.
 */
#include "engine/core/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace eng {
namespace fs = std::filesystem;

namespace {
/// With the folder's lock held: what an interrupted save left behind goes. Only plain files
/// (and links, which are removed, never followed) directly in the folder.
void RemoveTemporaryFiles(const std::string& path) {
  std::error_code ec;
  // The error_code forms don't throw; a folder that can't be read or advanced through just ends
  // the sweep.
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!DataFolder::IsTemporaryName(name)) continue;
    struct stat st{};
    if (::lstat(it->path().c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
      ::unlink(it->path().c_str());
  }
}
}  // namespace

std::unique_ptr<DataFolder> DataFolder::Claim(const std::string& path, const std::string& anchor,
                                              std::string& error) {
  if (path.empty()) {
    error = "there is no home folder to put it in (HOME is not set and the user has none); use --data-dir";
    return nullptr;
  }
  std::error_code ec;
  if (!anchor.empty() && !fs::is_directory(anchor, ec)) {
    error = "the home folder " + anchor + " does not exist";
    return nullptr;
  }
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      error = "it is not a folder";
      return nullptr;
    }
  } else if (errno != ENOENT) {
    error = std::strerror(errno);
    // Tests ec, not the result, which is also false when the folder already exists.
    return nullptr;
  } else if (fs::create_directories(path, ec); ec) {
    error = "it cannot be made: " + ec.message();
    return nullptr;
  }
  if (::access(path.c_str(), W_OK) != 0) {
    error = "cannot write in it: " + std::string(std::strerror(errno));
    return nullptr;
  }
  // Close-on-exec matters because a launched program inheriting the descriptor would keep the lock
  // alive after this process ends.
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open it: " + std::string(std::strerror(errno));
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may overwrite errno.
    int e = errno;
    ::close(fd);
    error = e == EWOULDBLOCK ? "another running copy of the game is using it"
                             : "cannot lock it: " + std::string(std::strerror(e));
    return nullptr;
  }
  RemoveTemporaryFiles(path);
  return std::unique_ptr<DataFolder>(new DataFolder(path, fd));
}

bool DataFolder::IsTemporaryName(const std::string& name) {
  static constexpr std::string_view kMark = ".tmp-";
  constexpr size_t kDigits = 16;
  // Something must precede the mark: 5 + 16 = 21 characters fail, while "a.tmp-0123456789abcdef"
  // has 22 and puts the mark at index 1.
  if (name.size() <= kMark.size() + kDigits) return false;
  const size_t mark = name.size() - kDigits - kMark.size();
  if (name.compare(mark, kMark.size(), kMark) != 0) return false;
  return std::all_of(name.end() - kDigits, name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

DataFolder::~DataFolder() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
