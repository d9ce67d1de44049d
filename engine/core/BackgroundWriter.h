// Writes whole files on a thread of its own, so a frame never waits on the disk.
//
// Each file is replaced durably (File::WriteAllTextAtomic: temporary file, sync, rename,
// folder sync), so a kill at any moment leaves the old or the new file whole. Texts are
// asked for during a frame and made once at its end: many asks for one path in a frame are
// one text and one write. For each path only the newest text is written, and a text equal
// to the last one written there is not written again. The engine hands the texts over at
// the end of every frame and waits for the writer at a scene change and when it ends.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace eng {

class BackgroundWriter {
 public:
  /// Makes the text to write; nullopt writes nothing (there is nothing to save any more).
  using MakeText = std::function<std::optional<std::string>()>;
  /// Told on the main thread why a write of the path failed (the old file stays as it was).
  using OnFailure = std::function<void(const std::string& error)>;

  /// Asks for `path` to be written with the text `make` gives at the end of this frame (or
  /// at the next Submit or Flush). Asked again before then, only the newest `make` runs.
  /// The folder of `path` is made when missing.
  static void Request(const std::string& path, MakeText make, OnFailure onFailure = {});
  /// Makes the texts asked for, hands them to the writer thread and reports the failures
  /// of writes finished meanwhile. Returns at once. Called by the engine at every frame end.
  static void Submit();
  /// Submit, then block until every text is on disk or failed, failures reported. False
  /// when a write handed over since the last Flush failed.
  static bool Flush();
  /// Forgets the last text written at `path`, so the next one is written even when equal:
  /// for a file moved or deleted behind the writer's back. Flushes first.
  static void Forget(const std::string& path);
  /// Writes finished (or skipped as equal) since the start, for checks of the coalescing.
  struct Counts {
    int written = 0;
    int unchanged = 0;
    int failed = 0;
  };
  static Counts counts();
};

}  // namespace eng
