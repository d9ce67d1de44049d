// The run's log kept on disk for bug reports: every log line of this run goes to a file in
// the data folder, and the files of the last few runs are kept beside it.
#pragma once

#include <memory>
#include <string>

namespace eng {

class LogFile {
 public:
  static constexpr const char* kFileName = "drive-and-park.log";
  static constexpr int kRunsKept = 5;

  /// Moves the earlier runs' logs one place back (keeping `runsKept` files in all) and opens
  /// a new file in `folder`, which it makes if needed. A link in the file's place is refused
  /// (lines would land wherever it points). Returns null with `error` set when the file
  /// cannot be made; the game then runs on with the log on stderr only.
  static std::unique_ptr<LogFile> Open(const std::string& folder, std::string& error, int runsKept = kRunsKept);

  /// The folder of the log files inside a data folder.
  static std::string FolderIn(const std::string& dataFolder);

  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  LogFile(int fd, std::string path);
  struct Sink;
  int fd_;
  int sinkId_ = 0;
  std::string path_;
};

}  // namespace eng
