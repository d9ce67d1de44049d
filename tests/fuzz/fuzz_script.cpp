// Any bytes as a play-through script, run on a screen of the build list (picked by the
// script's length): a step that fails ends the script with its line, and nothing crashes. Scripts
// asking for more than a minute of clock in one step are skipped: slow, not wrong.
#include "FuzzGame.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "engine/testing/ScriptRunner.h"

namespace {
bool AsksForLong(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    // A long number, or one written with an exponent or in hex, may ask for hours.
    if (end - i > 4 || std::atof(text.substr(i, end - i).c_str()) > 60) return true;
    if (end < text.size() && std::string_view("eExXpP").find(text[end]) != std::string_view::npos) return true;
    i = end;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  eng::Harness& h = fuzz::Game();
  const auto& scenes = h.engine().buildList();
  const std::string screen = scenes[size % scenes.size()].name;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (AsksForLong(text)) return 0;
  fuzz::FreshLaunch();
  if (!fuzz::StartScene(screen, 2)) return 0;
  eng::ScriptRunner(h).Run(text, "input.script");
  return 0;
}
