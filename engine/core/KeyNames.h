// The names keys go by in the engine ("A", "Left Shift", "Escape", ...): the names the
// window layer reports for the keys of a keyboard, and the ones input bindings and scripts
// are written with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Every key name the engine knows, in a reading order (letters, digits, arrows, ...).
const std::vector<std::string>& KeyNames();
bool IsKeyName(std::string_view name);
/// The known name a misspelt one stands for when they differ only in case and spaces
/// ("LeftShift", "left shift" -> "Left Shift", "esc" is not one), else empty.
std::string KeyNameLike(std::string_view name);
/// The known names in a short form for messages: A-Z, 0-9, F1-F12, Up, ..., "Left Shift", ...
std::string KeyNameSummary();

}  // namespace eng
