#pragma once
// How scripts write values and how values are compared, shown and dumped.
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/reflect.h"

namespace ds {

/// Joins texts by appending, which (unlike "literal" + std::string temporaries) GCC 12's
/// -Wrestrict does not misread at -O3.
template <class... Parts>
std::string Cat(const Parts&... parts) {
  std::string out;
  ((out += parts), ...);
  return out;
}

std::optional<int> ParseInt(std::string_view text);
std::optional<double> ParseNumber(std::string_view text);
/// "true" or "false".
std::optional<bool> ParseBool(std::string_view text);
/// A vector written as one argument "x y z" or as three arguments.
std::optional<Vector3> ParseVector(std::span<const std::string> args);

/// Numbers are equal within 1e-4. A float field's value is compared with the script's number as
/// a float would hold it (the nearest single-precision value), so a float field of 12345.678
/// equals the 12345.678 a script writes; ints and doubles are compared as they are.
bool NumbersEqual(double got, double want, bool gotIsSingle = false);

/// A number in the shortest form that reads back exactly: as a float when `single` (a float
/// field's value), else as a double. Whole values print without a point ("120").
std::string NumberText(double d, bool single);

enum class Match { Equal, Different, Incomparable };

/// Compares a field's value with what a script wrote for it. Incomparable means the script wrote
/// something that cannot be a value of that kind (a word for a number); `why` then says so.
Match CompareValue(const Value& got, std::span<const std::string> expected, std::string& why);

/// The value as messages show it: texts quoted, vectors as "x y z", numbers and booleans plain,
/// every number with all the digits that tell it apart (NumberText).
std::string Show(const Value& value);
/// What a script wrote, shown the same way.
std::string ShowArgs(std::span<const std::string> args);
/// A short name of the value's kind for messages ("a number", "a text", ...).
std::string KindOf(const Value& value);

nlohmann::ordered_json ToJson(const Value& value);

}  // namespace ds
