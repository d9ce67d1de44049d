/*
 * Turns argv into a CommandLine, or into nullopt and a one-line message, and holds the help text
 * that main prints after such a message. The parser walks the arguments once; a flag that takes a
 * value consumes the next argument too, and that value is converted and range-checked on the spot.
 * The first bad argument ends the parse. Rules that tie one flag to another are checked only after
 * the walk, so flags may come in any order.
 */
#include "CommandLine.h"

#include <charconv>
#include <cstring>

#include "game/core/Modes.h"

namespace game_app {

// The ranges and defaults in this text are typed by hand, while the parser's messages build theirs
// from the constants and the mode list, so a changed limit must be changed here as well.
const char* UsageText() {
  return "Usage: drive-and-park [options]\n"
         "  --headless            run without a window (tests, scripts, demos)\n"
         "  --scene NAME          start in this scene instead of the first one\n"
         "  --level N             with --scene: the level to play (1, 2, ...) in the stored mode\n"
         "  --mode N              with --scene: the mode to play (1 to 7), as the level selection sets it\n"
         "  --vehicle NAME        with --scene: the road vehicle to drive, by its catalogue name\n"
         "  --data-dir DIR        keep the save file and preferences in DIR\n"
         "  --platform android    behave as on a phone (back key rules)\n"
         "  --seed N              seed the random numbers (repeatable runs)\n"
         "  --script FILE         run a play-through script, then exit (0 = passed)\n"
         "  --key-jitter SECONDS  with --script: move each key press and release of the script by a\n"
         "                        random amount of up to SECONDS (0 to 2) either way, drawn from the seed\n"
         "  --screenshot FILE     write a PNG of the frame after the script (passed or failed),\n"
         "                        or after 5 s of play\n"
         "  --audio-out FILE      mix the run's sound into a WAV file (16-bit stereo, 48 kHz) instead\n"
         "                        of the sound device; with --script, on the virtual clock\n"
         "  --window WxH          window size, each side 160 to 16384 (default 1280x720)\n"
         "  --fullscreen          start in fullscreen\n"
         "  --graphics PRESET     graphics quality of this run: auto, low, medium or high\n"
         "                        (default: the settings' choice; auto is low on a software renderer)\n"
         "  --no-ads              run without the ad service\n"
         "  --no-analytics        run with the analytics service switched off\n"
         "  --help                show this text\n"
         "  --version             print the version\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
  CommandLine cl;
  // Takes `i` by reference and moves it onto the value, so the loop's own ++i then steps past it:
  // with "--seed 7" at i = 1 it returns argv[2] and leaves i at 2. The value's text is not looked
  // at here.
  auto value = [&](int& i, const char* flag) -> const char* {
    if (i + 1 >= argc) {
      error = std::string(flag) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") cl.headless = true;
    else if (a == "--fullscreen") cl.fullscreen = true;
    else if (a == "--no-ads") cl.noAds = true;
    else if (a == "--no-analytics") cl.noAnalytics = true;
    else if (a == "--help" || a == "-h") cl.help = true;
    else if (a == "--version") cl.version = true;
    else if (a == "--scene" || a == "--data-dir" || a == "--script" || a == "--screenshot" ||
             a == "--platform" || a == "--seed" || a == "--window" || a == "--level" || a == "--mode" ||
             a == "--vehicle" || a == "--graphics" || a == "--key-jitter" || a == "--audio-out") {
      const char* v = value(i, a.c_str());
      if (!v) return std::nullopt;
      std::string s = v;
      if (a == "--scene") cl.scene = s;
      else if (a == "--vehicle") cl.vehicle = s;
      else if (a == "--data-dir") cl.dataDir = s;
      else if (a == "--script") cl.script = s;
      else if (a == "--screenshot") cl.screenshot = s;
      else if (a == "--audio-out") cl.audioOut = s;
      else if (a == "--graphics") {
        cl.graphics = eng::Graphics::Parse(s);
        if (!cl.graphics) {
          error = "--graphics takes auto, low, medium or high, not '" + s + "'";
          return std::nullopt;
        }
      }
      else if (a == "--platform") {
        // "desktop" is accepted but sets nothing, as android is false by default.
        if (s == "android") cl.android = true;
        else if (s != "desktop") {
          error = "--platform takes android or desktop, not '" + s + "'";
          return std::nullopt;
        }
      } else if (a == "--seed") {
        unsigned n = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), n);
        // from_chars stops at the first character it can't use and still reports success, so the
        // end pointer must be checked as well: "12abc" gives 12 with the pointer at 'a'. Empty
        // text, a minus sign and overflow come back as an error code.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
          error = "--seed takes a whole number, not '" + s + "'";
          return std::nullopt;
        }
        cl.seed = n;
      } else if (a == "--key-jitter") {
        float seconds = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), seconds);
        // The range test is a negated "inside" test, so that a NaN, which from_chars can read from
        // "nan", is refused: every comparison with it is false.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !(seconds >= 0 && seconds <= kMaxKeyJitter)) {
          error = "--key-jitter takes seconds from 0 to " + std::to_string(static_cast<int>(kMaxKeyJitter)) +
                  " (for example 0.15), not '" + s + "'";
          return std::nullopt;
        }
        cl.keyJitter = seconds;
      } else if (a == "--level" || a == "--mode") {
        int n = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), n);
        bool whole = r.ec == std::errc() && r.ptr == s.data() + s.size();
        if (a == "--level") {
          if (!whole || n < 1) {
            error = "--level takes a level number from 1 on, not '" + s + "'";
            return std::nullopt;
          }
          cl.level = n;
        } else {
          if (!whole || !game::FindMode(n)) {
            // The ends of the list serve as the range in the message, which holds only while
            // AllModes() is ordered by number.
            error = "--mode takes a mode number from " + std::to_string(game::AllModes().front().number) + " to " +
                    std::to_string(game::AllModes().back().number) + ", not '" + s + "'";
            return std::nullopt;
          }
          cl.mode = n;
        }
      } else if (a == "--window") {
        int w = 0, h = 0;
        // The first 'x' divides the sides: in "1280x720" it is at 4, so the width is read from
        // characters 0 to 3 and the height from 5 on.
        size_t x = s.find('x');
        bool ok = x != std::string::npos;
        if (ok) {
          auto r1 = std::from_chars(s.data(), s.data() + x, w);
          auto r2 = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
          // Each number must fill its part exactly, which refuses "1280x", "x720" and
          // "1280x720x2".
          ok = r1.ec == std::errc() && r1.ptr == s.data() + x && r2.ec == std::errc() &&
               r2.ptr == s.data() + s.size() && w >= kMinWindowSide && h >= kMinWindowSide &&
               w <= kMaxWindowSide && h <= kMaxWindowSide;
        }
        if (!ok) {
          error = "--window takes WIDTHxHEIGHT with each side from " + std::to_string(kMinWindowSide) + " to " +
                  std::to_string(kMaxWindowSide) + " (for example 1280x720), not '" + s + "'";
          return std::nullopt;
        }
        cl.windowWidth = w;
        cl.windowHeight = h;
        // Needed because a typed 1280x720 equals the defaults; RunWindowed takes the stored size
        // only while this is false.
        cl.windowGiven = true;
      }
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // A jitter of 0 moves no keys, so it passes without a script.
  if (cl.keyJitter > 0 && cl.script.empty()) {
    error = "--key-jitter needs --script (it moves the keys of a script)";
    return std::nullopt;
  }
  if ((cl.level || cl.mode || cl.vehicle) && cl.scene.empty()) {
    // Names the first one given in the order level, mode, vehicle: --vehicle with --mode but no
    // --scene complains about --mode.
    error = std::string(cl.level ? "--level" : cl.mode ? "--mode" : "--vehicle") +
            " needs --scene (the scene that plays the level)";
    return std::nullopt;
  }
  return cl;
}

}  // namespace game_app
