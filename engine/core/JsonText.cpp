#include "engine/core/JsonText.h"

#include <algorithm>
#include <charconv>

namespace eng {

void JsonText::NewLine(size_t depth) {
  out_ += '\n';
  out_.append(depth * static_cast<size_t>(indent_), ' ');
}

void JsonText::BeforeValue() {
  if (open_.empty() || !open_.back().array) return;  // a key placed an object's value
  if (open_.back().count++ > 0) out_ += ',';
  NewLine(open_.size());
}

void JsonText::Key(std::string_view key) {
  if (open_.back().count++ > 0) out_ += ',';
  NewLine(open_.size());
  String(key);
  out_ += ": ";
}

void JsonText::BeginObject() {
  BeforeValue();
  out_ += '{';
  open_.push_back({false, 0});
}

void JsonText::BeginArray() {
  BeforeValue();
  out_ += '[';
  open_.push_back({true, 0});
}

void JsonText::Close(char bracket) {
  const bool empty = open_.back().count == 0;
  open_.pop_back();
  if (!empty) NewLine(open_.size());
  out_ += bracket;
}

void JsonText::EndObject() { Close('}'); }
void JsonText::EndArray() { Close(']'); }

void JsonText::Bool(bool v) {
  BeforeValue();
  out_ += v ? "true" : "false";
}

void JsonText::Int(int64_t v) {
  BeforeValue();
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void JsonText::UInt(uint64_t v) {
  BeforeValue();
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void JsonText::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonText::String(std::string_view v) {
  BeforeValue();
  bool plain = true;
  for (char c : v) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (plain) {
    const size_t at = out_.size();
    out_.resize(at + v.size() + 2);
    char* p = out_.data() + at;
    *p++ = '"';
    std::copy(v.begin(), v.end(), p);
    p[v.size()] = '"';
    return;
  }
  // Escapes, UTF-8 and its repair exactly as the document writer does them.
  out_ += nlohmann::ordered_json(std::string(v)).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonText::Value(const nlohmann::ordered_json& v) {
  BeforeValue();
  const std::string text = v.dump(indent_, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // A nested document's lines start at this place's depth (strings hold no raw newline).
  const std::string pad(open_.size() * static_cast<size_t>(indent_), ' ');
  for (char c : text) {
    out_ += c;
    if (c == '\n') out_ += pad;
  }
}

}  // namespace eng
