/*
 * Sends each message to stderr, when echo is on, and then to the registered sinks. One mutex
 * guards the sink list, the id counter and the echo flag, and sinks run outside it on the logging
 * thread.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct SinkEntry {
  int id;
  LogSink sink;
};

struct LogState {
  std::mutex mutex;  // the analytics worker may log from its own thread
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Debug::Log(std::string_view m) { Write(LogLevel::Info, m); }
void Debug::LogWarning(std::string_view m) { Write(LogLevel::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogLevel::Error, m); }

void Debug::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::vector<SinkEntry> sinks;
  // The copy supplies the terminating null that %s needs and a string_view may lack.
  std::string text(message);
  {
    std::lock_guard lock(s.mutex);
    if (s.echo) {
      if (level == LogLevel::Info)
        std::fprintf(stderr, "%s\n", text.c_str());
      else
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    }
    // Sinks are called from a copy after unlocking, so a sink may itself log or add and remove
    // sinks without deadlocking. A sink removed meanwhile can still receive this message.
    sinks = s.sinks;
  }
  for (auto& e : sinks) e.sink(level, text);
}

int Debug::AddSink(LogSink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids start at 1 and are not reused after removal.
  int id = s.nextId++;
  s.sinks.push_back({id, std::move(sink)});
  return id;
}

void Debug::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Debug::SetEchoToStderr(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

bool Debug::EchoToStderr() {
  std::lock_guard lock(State().mutex);
  return State().echo;
}

}  // namespace eng
