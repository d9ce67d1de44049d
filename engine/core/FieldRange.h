// Limits for reflected number fields, given where the field is listed:
// `t.Field("mass", &Car::mass, eng::AboveAndUpTo(0.0f, 500.0f))`. The field then reads
// through its setter like any Property: a value from a file outside the limits is refused,
// the loader names the file, the object and the field, and the component keeps its value.
#pragma once

#include <sstream>
#include <string>

#include "engine/core/Reflection.h"

namespace eng {

template <typename V>
struct FieldRange {
  V lo, hi;
  /// The lower limit itself is refused too (a mass must be above 0, not at least 0).
  bool loOpen = false;

  bool Admits(V v) const { return (loOpen ? v > lo : v >= lo) && v <= hi; }
  std::string Describe() const {
    std::ostringstream s;
    s << "out of range: must be " << (loOpen ? "above " : "at least ") << lo << " and at most " << hi;
    return s.str();
  }
};

/// From `lo` to `hi`, both included.
template <typename V>
FieldRange<V> InRange(V lo, V hi) {
  return {lo, hi, false};
}

/// Above `lo`, up to `hi` included.
template <typename V>
FieldRange<V> AboveAndUpTo(V lo, V hi) {
  return {lo, hi, true};
}

}  // namespace eng
