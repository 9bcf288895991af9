#pragma once
// The coin counters of every page: labels on objects named "coinns". Whoever changes the balance
// outside a page's own refresh (a purchase, a reward) shows the new total on every counter that is
// up, wherever it sits.
#include <string_view>

namespace ds {

inline constexpr std::string_view kCoinCounterName = "coinns";

/// Shows `total` on the label of every active object named "coinns"; returns how many.
int ShowOnCoinCounters(int total);

}  // namespace ds
