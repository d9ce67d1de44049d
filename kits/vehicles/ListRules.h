// A rule for reflected list fields: refuse an empty list read from a file (a car without
// wheels), so the loader names the file, the object and the field.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace kits {

template <typename T>
void RequireEntries(eng::TypeBuilder<T>& builder, const std::string& name) {
  for (eng::FieldInfo& f : builder.Info().fields) {
    if (f.name != name) continue;
    auto inner = f.read;
    f.read = [inner](eng::Instance obj, const eng::Json& in, eng::ReadContext& ctx) {
      if (in.is_array() && in.empty()) {
        ctx.error = "[] is out of range: must list at least one";
        return false;
      }
      return inner(obj, in, ctx);
    };
  }
}

}  // namespace kits
