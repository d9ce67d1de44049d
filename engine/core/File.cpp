#include "engine/core/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace eng {
namespace fs = std::filesystem;

namespace {
// The caller chooses the open flags so that a directory can be synced as well as a file.
bool SyncPath(const std::string& path, int flags, std::string* error) {
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  // The error text is taken before close, which could overwrite errno.
  if (!ok && error) *error = std::strerror(errno);
  ::close(fd);
  return ok;
}

std::string UniqueSuffix() {
  // One generator per thread: saves are written on the background writer's thread.
  thread_local std::mt19937_64 rng(std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32));
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(rng()));
  return text;
}

/// The temporary name's suffix: drawn once and kept while it is free (each replace renames
/// the file away, so the name is free again; the folder's cache then knows it), drawn anew
/// when something holds the name.
const std::string& TemporarySuffix(bool taken) {
  thread_local std::string suffix = UniqueSuffix();
  if (taken) suffix = UniqueSuffix();
  return suffix;
}
}  // namespace

std::string File::Join(const std::string& folder, const std::string& name) {
  // Without this case an empty folder would turn "a.txt" into the absolute path "/a.txt".
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::optional<std::string> File::ReadAllText(const std::string& path, std::string* error, size_t maxBytes,
                                             ReadFailure* failure) {
  auto fail = [&](ReadFailure why, const std::string& text) -> std::optional<std::string> {
    if (failure) *failure = why;
    if (error) *error = text;
    return std::nullopt;
  };
  if (failure) *failure = ReadFailure::None;
  // Non-blocking, so a named pipe in the file's place cannot stall the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    int e = errno;
    return fail(e == ENOENT ? ReadFailure::Missing : ReadFailure::IoError, std::strerror(e));
  }
  // Closes the descriptor on each of the return paths below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st{};
  // Asking the descriptor and not the path ensures that the file checked is the one read, even if
  // the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) return fail(ReadFailure::IoError, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail(ReadFailure::Directory, "it is a directory");
  if (!S_ISREG(st.st_mode)) return fail(ReadFailure::NotRegular, "it is not a regular file");
  const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
  // Checked before reserve, so an oversized file costs no memory.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return fail(ReadFailure::TooLarge, tooLarge);
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  // Reads to the end of the file and not to st_size, which is just a hint: files under /proc
  // report 0 yet have content.
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ReadFailure::IoError, std::strerror(errno));
    }
    if (n == 0) break;
    // The file may have grown since it was measured.
    if (text.size() + static_cast<size_t>(n) > maxBytes) return fail(ReadFailure::TooLarge, tooLarge);
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

bool File::WriteAllText(const std::string& path, const std::string& text, std::string* error) {
  // Truncation happens at the open, so the old content is already gone if the write then fails.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  out << text;
  // Flushing here brings a write error such as a full disk into the stream state while it can
  // still be reported.
  out.flush();
  if (!out) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  return true;
}

bool File::WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error) {
  // A fresh file under a name of its own: nothing planted beside the target (a link, an
  // older temporary, another writer's file) is ever opened or written through.
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = path + ".tmp-" + TemporarySuffix(attempt > 0);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    if (error) *error = std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    if (error) *error = std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // The folder as the path names it (what fs::path::parent_path gives, without its parse).
  const size_t slash = path.find_last_of('/');
  const size_t end = slash == std::string::npos ? 0 : path.find_last_not_of('/', slash) + 1;
  const std::string folder = slash == std::string::npos ? "." : end == 0 ? "/" : path.substr(0, end);
  SyncPath(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, nullptr);
  return true;
}

bool File::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool File::Delete(const std::string& path, std::string* error) {
  std::error_code ec;
  bool ok = fs::remove(path, ec);
  if (ec && error) *error = ec.message();
  // A missing file gives false with no error text, since remove does not count that as an error.
  return ok && !ec;
}

bool File::Rename(const std::string& from, const std::string& to, std::string* error) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec && error) *error = ec.message();
  return !ec;
}

bool File::CreateDirectories(const std::string& path, std::string* error) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec && error) *error = ec.message();
  // create_directories returns false for a folder that already exists, so success is judged by the
  // error code alone.
  return !ec;
}

}  // namespace eng
