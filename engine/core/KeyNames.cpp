/*
 * Builds the fixed list of key names once and checks or corrects names against it. KeyNames joins
 * the generated letters, digits and function keys to kNamed, and the exact and forgiving lookups
 * both scan that list. KeyNameSummary walks kNamed directly, so a name added there shows up in
 * lookups and messages alike.
 */
#include "engine/core/KeyNames.h"

#include <algorithm>
#include <cctype>

namespace eng {
namespace {

/// Named keys besides the letters, digits and function keys (the window layer's spellings).
constexpr const char* kNamed[] = {
    "Up", "Down", "Left", "Right", "Space", "Return", "Escape", "Tab", "Backspace", "Delete", "Insert",
    "Home", "End", "PageUp", "PageDown", "CapsLock", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl",
    "Left Alt", "Right Alt", "Left GUI", "Right GUI", "-", "=", "[", "]", "\\", ";", "'", ",", ".", "/", "`",
    "Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7",
    "Keypad 8", "Keypad 9", "Keypad Enter", "Keypad +", "Keypad -", "Keypad *", "Keypad /", "Keypad ."};

// Drops whitespace and lowercases the rest, so "Left Shift" and "LEFTSHIFT" both become
// "leftshift".
std::string Folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const std::vector<std::string>& KeyNames() {
  // Filled by the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (char c = 'A'; c <= 'Z'; ++c) v.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) v.emplace_back(1, c);
    for (int f = 1; f <= 12; ++f) v.push_back("F" + std::to_string(f));
    for (const char* n : kNamed) v.emplace_back(n);
    return v;
  }();
  return names;
}

// Exact match, case and spaces included: "A" passes, "a" does not.
bool IsKeyName(std::string_view name) {
  const auto& names = KeyNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string KeyNameLike(std::string_view name) {
  std::string folded = Folded(name);
  // An empty or all-blank name matches nothing.
  if (folded.empty()) return {};
  for (const std::string& n : KeyNames())
    if (Folded(n) == folded) return n;
  return {};
}

std::string KeyNameSummary() {
  // Written by hand: it must change along with the loops in KeyNames.
  std::string out = "A-Z, 0-9, F1-F12";
  for (const char* n : kNamed) {
    std::string_view s = n;
    // Names with a space or of one sign are written quoted, as a script writes them.
    bool quote = s.find(' ') != std::string_view::npos || (s.size() == 1 && !std::isalnum(static_cast<unsigned char>(s[0])));
    out += ", ";
    if (s == "\\") out += "\"\\\\\"";  // a backslash is escaped inside quotes
    else out += quote ? "\"" + std::string(s) + "\"" : std::string(s);
  }
  return out;
}

}  // namespace eng
