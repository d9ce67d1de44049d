#include "engine/core/Automation.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {
struct State {
  std::vector<std::pair<int, Automation::PointProvider>> points;
  std::vector<Automation::BindingFinder> bindings;
  std::vector<Automation::TextReader> texts;
  Automation::Screenshotter shot;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Automation::AddScreenPointProvider(int priority, PointProvider p) {
  auto& v = S().points;
  v.emplace_back(priority, std::move(p));
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::optional<Vec2> Automation::ScreenPointOf(GameObject& o) {
  for (auto& [prio, p] : S().points)
    if (auto r = p(o)) return r;
  return std::nullopt;
}

void Automation::AddBindingFinder(BindingFinder f) { S().bindings.push_back(std::move(f)); }

std::optional<Vec2> Automation::FindBinding(const std::string& type, const std::string& method) {
  for (auto& f : S().bindings)
    if (auto r = f(type, method)) return r;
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

}  // namespace eng
