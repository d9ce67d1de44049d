/*
 * Saves text files on a second thread while the main thread keeps running. Request only notes what
 * to save; Submit builds the texts on the calling thread and queues them, starting the writer
 * thread at the first job. That thread writes them one at a time, skipping a text equal to the
 * last one it wrote to that path. Failures wait in a shared list until the next Submit or Flush
 * runs their callbacks on its caller's thread.
 */
#include "engine/core/BackgroundWriter.h"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/File.h"

namespace eng {
namespace {

struct Asked {
  BackgroundWriter::MakeText make;
  BackgroundWriter::OnFailure onFailure;
};

struct Job {
  std::string text;
  BackgroundWriter::OnFailure onFailure;
};

struct Failure {
  BackgroundWriter::OnFailure onFailure;
  std::string error;
};

/// The writer thread and what it shares with the main thread. Asks are the main thread's
/// alone; everything below `mutex` is shared.
class Writer {
 public:
  // Run leaves its loop only once the queue is empty, so jobs already submitted are written before
  // the join returns. Requests not yet submitted are dropped, and failures this late reach no
  // callback.
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Request(const std::string& path, BackgroundWriter::MakeText make, BackgroundWriter::OnFailure onFailure) {
    for (auto& [p, asked] : asked_)
      if (p == path) {
        // A repeated request keeps its first place in the list but takes the newer callbacks, so
        // one Submit builds one text per path.
        asked = {std::move(make), std::move(onFailure)};
        return;
      }
    asked_.emplace_back(path, Asked{std::move(make), std::move(onFailure)});
  }

  void Submit() {
    std::vector<std::pair<std::string, Asked>> asked;
    // Emptying the list first lets a make callback call Request without disturbing the loop; that
    // request waits for the next Submit.
    asked.swap(asked_);
    std::vector<std::pair<std::string, Job>> jobs;
    for (auto& [path, a] : asked)
      if (std::optional<std::string> text = a.make ? a.make() : std::nullopt)
        jobs.emplace_back(path, Job{std::move(*text), std::move(a.onFailure)});
    if (!jobs.empty()) {
      {
        std::lock_guard lock(mutex_);
        // The newest text for a path replaces one still waiting: only it reaches the disk.
        for (auto& [path, job] : jobs) pending_[path] = std::move(job);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      }
      wake_.notify_one();
    }
    Report();
  }

  bool Flush() {
    Submit();
    {
      std::unique_lock lock(mutex_);
      // A job leaves the queue before it is written, so an empty queue alone does not mean the
      // last write is done; busy_ covers that gap.
      idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
    }
    Report();
    // Counts failures reported by earlier Submit calls too: one failed write makes this Flush
    // return false, and the next returns true if nothing else fails.
    bool ok = failedSinceFlush_ == 0;
    failedSinceFlush_ = 0;
    return ok;
  }

  void Forget(const std::string& path) {
    // Flushing first keeps a queued write from putting the entry back after the erase. With the
    // entry gone, the next text is written even if it equals the last one.
    Flush();
    std::lock_guard lock(mutex_);
    lastWritten_.erase(path);
  }

  BackgroundWriter::Counts counts() {
    std::lock_guard lock(mutex_);
    return counts_;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
      if (pending_.empty()) return;  // stopping with nothing left to write
      // Taking the node out keeps path and job valid while the lock is released, and lets a Submit
      // during the write queue a newer text for the same path.
      auto node = pending_.extract(pending_.begin());
      const std::string& path = node.key();
      Job& job = node.mapped();
      auto last = lastWritten_.find(path);
      // Compares with the text remembered in memory, not with the file on disk.
      if (last != lastWritten_.end() && last->second == job.text) {
        ++counts_.unchanged;
      } else {
        busy_ = true;
        lock.unlock();
        std::string error;
        bool ok = WriteOne(path, job.text, error);
        lock.lock();
        busy_ = false;
        if (ok) {
          ++counts_.written;
          lastWritten_[path] = std::move(job.text);
        } else {
          ++counts_.failed;
          failures_.push_back({std::move(job.onFailure), std::move(error)});
        }
      }
      // Skipped jobs come through here as well, so a waiting Flush wakes even when nothing was
      // written.
      if (pending_.empty()) idle_.notify_all();
    }
  }

  static bool WriteOne(const std::string& path, const std::string& text, std::string& error) {
    if (File::WriteAllTextAtomic(path, text, &error)) return true;
    // A folder that is not there (yet, or any more) is made, and the write tried again.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Retries only if the folder was missing and could be made; otherwise the first attempt's
    // error stands.
    if (folder.empty() || File::Exists(folder) || !File::CreateDirectories(folder)) return false;
    return File::WriteAllTextAtomic(path, text, &error);
  }

  /// Tells the main thread's callbacks of failed writes.
  void Report() {
    std::vector<Failure> failures;
    {
      std::lock_guard lock(mutex_);
      // Callbacks run after the lock is released, so they may call back into the writer without
      // deadlocking on the mutex.
      failures.swap(failures_);
    }
    for (Failure& f : failures) {
      ++failedSinceFlush_;
      if (f.onFailure) f.onFailure(f.error);
    }
  }

  std::vector<std::pair<std::string, Asked>> asked_;  // main thread only, in the order asked
  int failedSinceFlush_ = 0;                          // main thread only

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  // Sorted by path, so jobs queued together are written in path order, not in the order asked.
  std::map<std::string, Job> pending_;
  std::map<std::string, std::string> lastWritten_;
  std::vector<Failure> failures_;
  BackgroundWriter::Counts counts_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

}  // namespace

void BackgroundWriter::Request(const std::string& path, MakeText make, OnFailure onFailure) {
  TheWriter().Request(path, std::move(make), std::move(onFailure));
}
void BackgroundWriter::Submit() { TheWriter().Submit(); }
bool BackgroundWriter::Flush() { return TheWriter().Flush(); }
void BackgroundWriter::Forget(const std::string& path) { TheWriter().Forget(path); }
BackgroundWriter::Counts BackgroundWriter::counts() { return TheWriter().counts(); }

}  // namespace eng
