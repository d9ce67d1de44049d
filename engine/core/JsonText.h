// Indented JSON text written straight from values, without building a document first: the
// same text as nlohmann's dump(indent) with invalid UTF-8 replaced, for files written often
// (the progress record).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class JsonText {
 public:
  /// Appends to `out`. The writer keeps room ahead in `out` while it writes (a save's text is
  /// a few hundred small pieces): the text is `out` as it is once Finish() has run.
  explicit JsonText(std::string& out, int indent = 2) : out_(out), used_(out.size()), indent_(indent) {}
  ~JsonText() { Finish(); }
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;

  /// Trims `out` to the text written (also done when the writer goes away).
  void Finish() { out_.resize(used_); }

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  /// The key of the next value of the open object.
  void Key(std::string_view key) {
    NewLine(open_.size(), open_.back().count++ > 0);
    if (!Plain(key)) {
      Escaped(key);
      Put(": ");
      return;
    }
    char* p = Take(key.size() + 4);
    *p++ = '"';
    std::memcpy(p, key.data(), key.size());
    std::memcpy(p + key.size(), "\": ", 3);
  }

  // The small values are written here in the header: a record's text is mostly these.
  void Bool(bool v) {
    BeforeValue();
    Put(v ? std::string_view("true") : std::string_view("false"));
  }
  void Int(int64_t v);
  void UInt(uint64_t v);
  void String(std::string_view v) {
    BeforeValue();
    if (!Plain(v)) {
      Escaped(v);
      return;
    }
    char* p = Take(v.size() + 2);
    *p++ = '"';
    std::memcpy(p, v.data(), v.size());
    p[v.size()] = '"';
  }
  void Null();
  /// Any value as a document (numbers with fractions, colours, ...), at this place's indent.
  void Value(const nlohmann::ordered_json& v);

 private:
  struct Open {
    bool array;
    int count;
  };
  void BeforeValue() {
    if (open_.empty() || !open_.back().array) return;  // a key placed an object's value
    NewLine(open_.size(), open_.back().count++ > 0);
  }
  /// A line break (after a comma when `comma`) and the indent of `depth`.
  void NewLine(size_t depth, bool comma) {
    const size_t spaces = depth * static_cast<size_t>(indent_);
    const size_t skip = comma ? 0 : 1;
    if (spaces + 2 <= kLineStarts.size()) Put(kLineStarts.substr(skip, spaces + 2 - skip));
    else DeepLine(spaces, comma);
  }
  void DeepLine(size_t spaces, bool comma);
  void Close(char bracket);
  /// A text needing no escapes: plain ASCII without quotes, backslashes or control characters.
  static bool Plain(std::string_view v) {
    for (char c : v) {
      auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\') return false;
    }
    return true;
  }
  /// A text with escapes (or UTF-8 to check) in quotes.
  void Escaped(std::string_view v);

  /// A comma, a line break and more indent than a record reaches: the start of a line is one
  /// copy of a piece of this.
  static constexpr std::string_view kLineStarts =
      ",\n                                                                                ";

  /// Room for `n` more characters, taken: the caller writes all of them.
  char* Take(size_t n) {
    if (used_ + n > out_.size()) Grow(n);
    char* p = out_.data() + used_;
    used_ += n;
    return p;
  }
  void Grow(size_t n);
  void Put(std::string_view s) { std::memcpy(Take(s.size()), s.data(), s.size()); }
  void Put(char c) { *Take(1) = c; }

  std::string& out_;
  size_t used_;  // characters of `out_` that are text; the rest is room
  int indent_;
  std::vector<Open> open_;
};

}  // namespace eng
