/*
 * Keeps one process-wide set of callbacks that the engine layers fill in and script code queries.
 * Point, binding and text lookups go down their list until one callback returns a value, while
 * steps and subjects are found by name in sorted maps. The state has no lock, so registering and
 * looking up must not overlap on different threads.
 */
#include "engine/core/Automation.h"

#include <algorithm>
#include <map>
#include <vector>

namespace eng {
namespace {
struct State {
  std::vector<std::pair<int, Automation::PointProvider>> points;
  std::vector<Automation::BindingFinder> bindings;
  std::vector<Automation::TextReader> texts;
  Automation::Screenshotter shot;
  std::map<std::string, std::pair<std::string, Automation::StepHandler>> steps;  // command -> usage, handler
  std::map<std::string, Automation::SubjectReader> subjects;
};
// Built on first use, so registering works even from another file's static initialisers.
State& S() {
  static State s;
  return s;
}
}  // namespace

void Automation::AddScreenPointProvider(int priority, PointProvider p) {
  auto& v = S().points;
  v.emplace_back(priority, std::move(p));
  // The stable sort keeps equal priorities in the order they were added: adding 10, 0, 10 gives 0,
  // then the first 10, then the second.
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::optional<Vec2> Automation::ScreenPointOf(GameObject& o) {
  for (auto& [prio, p] : S().points)
    if (auto r = p(o)) return r;
  return std::nullopt;
}

void Automation::AddBindingFinder(BindingFinder f) { S().bindings.push_back(std::move(f)); }

std::optional<Vec2> Automation::FindBinding(const std::string& type, const std::string& method,
                                            const std::string* argument) {
  for (auto& f : S().bindings)
    if (auto r = f(type, method, argument)) return r;
  return std::nullopt;
}

void Automation::AddTextReader(TextReader r) { S().texts.push_back(std::move(r)); }

std::optional<std::string> Automation::TextOf(GameObject& o) {
  for (auto& r : S().texts)
    if (auto t = r(o)) return t;
  return std::nullopt;
}

void Automation::SetScreenshotter(Screenshotter s) { S().shot = std::move(s); }

bool Automation::Screenshot(const std::string& path, std::string& error) {
  if (!S().shot) {
    error = "this build has no renderer for screenshots";
    return false;
  }
  return S().shot(path, error);
}

void Automation::AddScriptStep(const std::string& command, const std::string& usage, StepHandler handler) {
  // Registering a command again replaces its usage and handler in place, so a handler pointer
  // handed out earlier then reaches the new one.
  S().steps[command] = {usage, std::move(handler)};
}

const Automation::StepHandler* Automation::FindScriptStep(const std::string& command) {
  auto it = S().steps.find(command);
  // Adding other steps does not move a map entry, so this pointer outlives later registrations.
  return it == S().steps.end() ? nullptr : &it->second.second;
}

std::vector<std::string> Automation::ScriptStepUsages() {
  std::vector<std::string> out;
  // The order follows the command, which is the map's key, not the usage text.
  for (auto& [command, entry] : S().steps) out.push_back(entry.first);
  return out;
}

void Automation::AddScriptSubject(const std::string& name, SubjectReader reader) {
  S().subjects[name] = std::move(reader);
}

const Automation::SubjectReader* Automation::FindScriptSubject(const std::string& name) {
  auto it = S().subjects.find(name);
  return it == S().subjects.end() ? nullptr : &it->second;
}

std::vector<std::string> Automation::ScriptSubjects() {
  std::vector<std::string> out;
  for (auto& [name, reader] : S().subjects) out.push_back(name);
  return out;
}

}  // namespace eng
