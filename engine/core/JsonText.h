// Indented JSON text written straight from values, without building a document first: the
// same text as nlohmann's dump(indent) with invalid UTF-8 replaced, for files written often
// (the progress record).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class JsonText {
 public:
  explicit JsonText(std::string& out, int indent = 2) : out_(out), indent_(indent) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  /// The key of the next value of the open object.
  void Key(std::string_view key);

  void Bool(bool v);
  void Int(int64_t v);
  void UInt(uint64_t v);
  void String(std::string_view v);
  void Null();
  /// Any value as a document (numbers with fractions, colours, ...), at this place's indent.
  void Value(const nlohmann::ordered_json& v);

 private:
  struct Open {
    bool array;
    int count;
  };
  void BeforeValue();
  void NewLine(size_t depth);
  void Close(char bracket);

  std::string& out_;
  int indent_;
  std::vector<Open> open_;
};

}  // namespace eng
