/*
 * Points the stderr descriptor at an unlinked temporary file, then restores it, reads the file
 * back and logs it as one line. The redirect covers the whole process, so output of other threads
 * is caught too. saved_ is the state: -1 means nothing is held back, which makes a second Finish,
 * or one after a failed start, return an empty string.
 */
#include "engine/render/StderrCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace eng {

StderrCapture::StderrCapture(std::string what) : what_(std::move(what)) {
  // Text buffered earlier still goes to the real stderr.
  std::fflush(stderr);
  // A file, not a pipe: a chatty library can never fill it and block.
  char name[] = "/tmp/game-stderr-XXXXXX";
  file_ = ::mkstemp(name);
  if (file_ < 0) return;
  ::unlink(name);
  saved_ = ::dup(STDERR_FILENO);
  if (saved_ < 0 || ::dup2(file_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    ::close(file_);
    saved_ = file_ = -1;
  }
}

StderrCapture::~StderrCapture() { Finish(); }

std::string StderrCapture::Finish() {
  if (saved_ < 0) return {};
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
  std::string text;
  char buffer[4096];
  ::lseek(file_, 0, SEEK_SET);
  // Reading stops once 65536 bytes are held.
  for (ssize_t n; (n = ::read(file_, buffer, sizeof buffer)) > 0 && text.size() < 65536;)
    text.append(buffer, static_cast<size_t>(n));
  ::close(file_);
  file_ = -1;
  // One line: the messages joined, trimmed to a readable length.
  std::string joined;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Empty lines are skipped: "a\n\nb\n" gives "a | b".
    if (end > start) joined += (joined.empty() ? "" : " | ") + text.substr(start, end - start);
    start = end + 1;
  }
  if (joined.size() > 400) joined = joined.substr(0, 400) + " ...";
  if (!joined.empty()) Debug::Log("System libraries while " + what_ + ": " + joined);
  return text;
}

}  // namespace eng
