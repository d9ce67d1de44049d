#include "engine/core/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/File.h"
#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

std::string RunFile(const std::string& folder, int run) {
  std::string name = LogFile::kFileName;
  if (run > 0) name += "." + std::to_string(run);
  return File::Join(folder, name);
}

void WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk loses log lines, never the game
    p += n;
    left -= static_cast<size_t>(n);
  }
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

}  // namespace

std::string LogFile::FolderIn(const std::string& dataFolder) { return File::Join(dataFolder, "logs"); }

std::unique_ptr<LogFile> LogFile::Open(const std::string& folder, std::string& error, int runsKept) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder + ": " + ec.message();
    return nullptr;
  }
  if (runsKept < 1) runsKept = 1;
  // The oldest goes, each other moves one place back: name.log -> name.log.1 -> ...
  // (A link among them is moved or removed as a link; its target is never touched.)
  ::unlink(RunFile(folder, runsKept - 1).c_str());
  for (int run = runsKept - 2; run >= 0; --run)
    std::rename(RunFile(folder, run).c_str(), RunFile(folder, run + 1).c_str());
  const std::string path = RunFile(folder, 0);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<LogFile>(new LogFile(fd, path));
}

LogFile::LogFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {
  // Each line goes straight to the file, so a crash keeps everything logged before it.
  const int fd2 = fd_;
  sinkId_ = Debug::AddSink([fd2](LogLevel level, const std::string& line) {
    std::string text = TimeStamp() + " ";
    if (level != LogLevel::Info) text += std::string("[") + LogLevelName(level) + "] ";
    text += line;
    text += '\n';
    WriteAll(fd2, text);
  });
}

LogFile::~LogFile() {
  Debug::RemoveSink(sinkId_);
  ::close(fd_);
}

}  // namespace eng
