// Reflection support for an optional nested record held by shared pointer: "none" is
// written as an empty object, and an empty object (or null) reads back as none, so a
// record without the part writes and re-reads to the same text.
#pragma once

#include <memory>

#include "engine/core/Reflection.h"

namespace eng {

template <typename R>
struct FieldTraits<std::shared_ptr<R>, std::enable_if_t<std::is_same_v<decltype(R::kIsRecord), const bool>>> {
  static constexpr const char* name = "record";
  static void Write(const std::shared_ptr<R>& v, Json& out, const WriteContext& ctx) {
    out = v ? TypeOf<R>().Write(v.get(), ctx) : Json::object();
  }
  static void WriteText(const std::shared_ptr<R>& v, JsonText& out) {
    if (v) {
      TypeOf<R>().WriteText(v.get(), out);
    } else {
      out.BeginObject();
      out.EndObject();
    }
  }
  static bool Read(std::shared_ptr<R>& v, const Json& in, ReadContext& ctx) {
    if (in.is_null() || (in.is_object() && in.empty())) {
      v.reset();
      return true;
    }
    if (!in.is_object()) return false;
    auto fresh = std::make_shared<R>();
    if (!TypeOf<R>().Read(fresh.get(), in, ctx)) return false;
    v = std::move(fresh);
    return true;
  }
  static void Copy(const std::shared_ptr<R>& s, std::shared_ptr<R>& d, const RemapTable& remap) {
    if (!s) {
      d.reset();
      return;
    }
    auto fresh = std::make_shared<R>();
    TypeOf<R>().Copy(s.get(), fresh.get(), remap);
    d = std::move(fresh);
  }
};

}  // namespace eng
