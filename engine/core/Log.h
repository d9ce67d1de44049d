// The game's log: information, warning and error lines to stderr and to attached sinks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

/// Receives every log line; tests attach one to capture exact texts.
using LogSink = std::function<void(LogLevel, const std::string&)>;

class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Returns an id for RemoveSink.
  static int AddSink(LogSink sink);
  static void RemoveSink(int id);
  /// Whether lines also go to stderr (on by default; quiet tests turn it off).
  static void SetEchoToStderr(bool echo);
  static bool EchoToStderr();
};

}  // namespace eng
