// Declares the field-list builder, so a header can declare its type's `Reflect` without the
// whole reflection header.
#pragma once

namespace eng {
template <typename T>
class TypeBuilder;
}  // namespace eng
