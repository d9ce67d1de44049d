// Limits for reflected number fields: a value read from a file outside the limits is refused,
// so the loader names the file, the object and the field, and the component keeps its default.
#pragma once

#include <sstream>
#include <string>

#include "engine/core/Reflection.h"

namespace eng {

/// Wraps the reader of field `name` of `T` (already listed on `builder`) so that values
/// below `lo` or above `hi` are refused. With `loOpen` the lower limit itself is refused too
/// (a mass must be above 0, not at least 0).
template <typename T, typename V>
void LimitField(TypeBuilder<T>& builder, const std::string& name, V T::*member, V lo, V hi,
                bool loOpen = false) {
  for (FieldInfo& f : builder.Info().fields) {
    if (f.name != name) continue;
    auto inner = f.read;
    f.read = [inner, member, lo, hi, loOpen](Instance obj, const Json& in, ReadContext& ctx) {
      T* self = TypeBuilder<T>::Self(obj);
      V before = self->*member;
      if (!inner(obj, in, ctx)) return false;
      V v = self->*member;
      bool low = loOpen ? !(v > lo) : !(v >= lo);
      if (low || !(v <= hi)) {
        self->*member = before;
        std::ostringstream s;
        s << in.dump() << " is out of range: must be " << (loOpen ? "above " : "at least ") << lo
          << " and at most " << hi;
        ctx.error = s.str();
        return false;
      }
      return true;
    };
    return;
  }
}

}  // namespace eng
