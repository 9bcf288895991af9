#pragma once
// Arithmetic on saved coin balances and level numbers. Those are 32-bit ints a player can edit in
// the save, so a sum may lie past the int range; it stops at the nearest end of the range instead
// of wrapping round (2147483000 coins plus 1500 stay 2147483647, never turn negative).
#include <cstdint>
#include <limits>

namespace ds {

/// a + b, held to the int range.
constexpr int SaturatingAdd(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

/// a × b, held to the int range.
constexpr int SaturatingMultiply(int a, int b) {
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  if (product > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (product < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(product);
}

}  // namespace ds
