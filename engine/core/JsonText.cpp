/*
 * Appends JSON to the caller's string, using a stack of open containers to place commas and
 * indents. Array items separate themselves; in an object, Key must precede each value. Every Begin
 * needs its matching End.
 */
#include "engine/core/JsonText.h"

#include <algorithm>
#include <charconv>

namespace eng {

// Resizes rather than reserves, because Take's callers write below size(); pointers from an
// earlier Take may dangle afterwards.
void JsonText::Grow(size_t n) { out_.resize(std::max({out_.capacity(), out_.size() * 2, used_ + n + 1024})); }

void JsonText::DeepLine(size_t spaces, bool comma) {
  Put(kLineStarts.substr(comma ? 0 : 1, comma ? 2 : 1));
  std::memset(Take(spaces), ' ', spaces);
}

void JsonText::BeginObject() {
  BeforeValue();
  Put('{');
  open_.push_back({false, 0});
}

void JsonText::BeginArray() {
  BeforeValue();
  Put('[');
  open_.push_back({true, 0});
}

void JsonText::Close(char bracket) {
  const bool empty = open_.back().count == 0;
  // Popped before NewLine so the bracket lines up with the parent's depth; an empty container
  // stays {} or [].
  open_.pop_back();
  if (!empty) NewLine(open_.size(), false);
  Put(bracket);
}

void JsonText::EndObject() { Close('}'); }
void JsonText::EndArray() { Close(']'); }

void JsonText::Int(int64_t v) {
  BeforeValue();
  // The longest int64_t is 20 characters with its sign.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  Put(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

void JsonText::UInt(uint64_t v) {
  BeforeValue();
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  Put(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

void JsonText::Null() {
  BeforeValue();
  Put("null");
}

void JsonText::Escaped(std::string_view v) {
  // Escapes, UTF-8 and its repair exactly as the document writer does them.
  Put(nlohmann::ordered_json(std::string(v)).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void JsonText::Value(const nlohmann::ordered_json& v) {
  BeforeValue();
  const std::string text = v.dump(indent_, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // A nested document's lines start at this place's depth (strings hold no raw newline).
  const std::string pad(open_.size() * static_cast<size_t>(indent_), ' ');
  // At depth 2 with indent 2, each line break is followed by 4 extra spaces.
  for (char c : text) {
    Put(c);
    if (c == '\n') Put(pad);
  }
}

}  // namespace eng
