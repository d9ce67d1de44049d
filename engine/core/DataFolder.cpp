/*
 * Claims a folder by checking or creating it, then holding an exclusive lock on a file inside it.
 * The returned object keeps the lock's descriptor open, so its lifetime is the claim's lifetime.
 */
#include "engine/core/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/File.h"

namespace eng {
namespace fs = std::filesystem;

std::unique_ptr<DataFolder> DataFolder::Claim(const std::string& path, const std::string& anchor,
                                              std::string& error) {
  if (path.empty()) {
    error = "there is no home folder to put it in (HOME is not set and the user has none); use --data-dir";
    return nullptr;
  }
  std::error_code ec;
  // Must come before create_directories, which would also create a missing anchor as a parent.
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
    return nullptr;
  } else if (fs::create_directories(path, ec); ec) {
    error = "it cannot be made: " + ec.message();
    return nullptr;
  }
  const std::string lockPath = File::Join(path, kLockName);
  // Opening for writing doubles as the write test. O_CLOEXEC keeps a program started later from
  // inheriting the descriptor and holding the lock.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write in it: " + std::string(std::strerror(errno));
    return nullptr;
  }
  // LOCK_NB fails at once instead of waiting for the other holder.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno.
    int e = errno;
    ::close(fd);
    error = e == EWOULDBLOCK ? "another running copy of the game is using it"
                             : "cannot lock it: " + std::string(std::strerror(e));
    return nullptr;
  }
  return std::unique_ptr<DataFolder>(new DataFolder(path, fd));
}

DataFolder::~DataFolder() {
  // Closing releases the lock; the file stays, harmlessly, since its existence alone claims
  // nothing.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
